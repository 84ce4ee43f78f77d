# The built-in 8x16 font. Its single source is the text form resources/font8x16.txt; at
# configure time it is checked and copied into a generated source file as a raw string
# literal, which files/font.cpp parses into the glyph table on first use.
#
# Included from files/CMakeLists.txt; adds files/font.cpp and the generated source to
# kaldor_files. Editing the text form re-runs the configure step.

set(KALDOR_FONT_TEXT ${CMAKE_CURRENT_LIST_DIR}/../resources/font8x16.txt)
get_filename_component(KALDOR_FONT_TEXT ${KALDOR_FONT_TEXT} ABSOLUTE)
set(KALDOR_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/font8x16_text.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KALDOR_FONT_TEXT})

file(READ ${KALDOR_FONT_TEXT} kaldor_font_text)

# Check the text form here so that a broken font stops the build with the line to fix.
# The text is turned into a CMake list of lines; characters that CMake lists treat
# specially are replaced first (they can only occur in comments and header lines).
function(kaldor_check_font_text text path)
  string(REPLACE "\\" "<bs>" text "${text}")
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(line_no 0)
  set(current -1)
  set(rows 0)
  set(seen "")
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    if(NOT current EQUAL -1)
      if(NOT line MATCHES "^[.#][.#][.#][.#][.#][.#][.#][.#]$")
        message(FATAL_ERROR "${path}:${line_no}: row ${rows} of code ${current} is not "
                            "exactly 8 characters of '#' and '.': \"${line}\"")
      endif()
      math(EXPR rows "${rows} + 1")
      if(rows EQUAL 16)
        set(current -1)
      endif()
    elseif(line STREQUAL "" OR line MATCHES "^//")
      # empty line or comment
    elseif(line MATCHES "^code ([0-9]+)( .*)?$")
      set(code ${CMAKE_MATCH_1})
      if(code GREATER 255)
        message(FATAL_ERROR "${path}:${line_no}: code ${code} is out of range 0..255")
      endif()
      if("c${code}" IN_LIST seen)
        message(FATAL_ERROR "${path}:${line_no}: code ${code} appears twice")
      endif()
      list(APPEND seen "c${code}")
      set(current ${code})
      set(rows 0)
    else()
      message(FATAL_ERROR "${path}:${line_no}: expected a \"code N\" line, found \"${line}\"")
    endif()
  endforeach()
  if(NOT current EQUAL -1)
    message(FATAL_ERROR "${path}: code ${current} has only ${rows} of 16 rows")
  endif()
  foreach(code RANGE 255)
    if(NOT "c${code}" IN_LIST seen)
      message(FATAL_ERROR "${path}: code ${code} is missing")
    endif()
  endforeach()
endfunction()
kaldor_check_font_text("${kaldor_font_text}" ${KALDOR_FONT_TEXT})

string(FIND "${kaldor_font_text}" ")KALDOR_FONT\"" kaldor_font_delimiter)
if(NOT kaldor_font_delimiter EQUAL -1)
  message(FATAL_ERROR "${KALDOR_FONT_TEXT}: must not contain the text )KALDOR_FONT\"")
endif()

# Written only when it changes, so a re-configure does not rebuild it.
file(WRITE ${KALDOR_FONT_SOURCE}.tmp
  "// Generated from resources/font8x16.txt by files/font_CMake.cmake. Do not edit.\n"
  "#include \"files/font.h\"\n\n"
  "namespace kaldor {\n\n"
  "std::string_view BuiltInFontText() {\n"
  "  static constexpr char kText[] = R\"KALDOR_FONT(${kaldor_font_text})KALDOR_FONT\";\n"
  "  return std::string_view(kText, sizeof(kText) - 1);\n"
  "}\n\n"
  "}  // namespace kaldor\n")
file(COPY_FILE ${KALDOR_FONT_SOURCE}.tmp ${KALDOR_FONT_SOURCE} ONLY_IF_DIFFERENT)
file(REMOVE ${KALDOR_FONT_SOURCE}.tmp)

target_sources(kaldor_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/font.cpp ${KALDOR_FONT_SOURCE})
