// The commands that compute over, reorder or recase the marked block, and the buffer-file
// commands: handlers of the command table.
#pragma once

namespace kaldor {

class Editor;

namespace blocks {

// Ctrl+M, Ctrl+J: sum and average of the numbers in a visible vertical block, typed at the
// cursor as if the user had typed them.
void SumBlock(Editor& e);
void AverageBlock(Editor& e);
// Ctrl+E, Ctrl+X: the lines of a visible vertical block ordered by the block's columns.
void SortDescending(Editor& e);
void SortAscending(Editor& e);
// "Вернуть": the lines of the last sort put back where they were sorted.
void UndoSort(Editor& e);
// Ctrl+B: the case conversion dialog, then the conversion of the block's letters.
void ConvertCase(Editor& e);

}  // namespace blocks
}  // namespace kaldor
