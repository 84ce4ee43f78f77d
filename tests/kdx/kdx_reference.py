#!/usr/bin/python3
"""An independent reader and writer of the .kdx format, written from docs/kdx-format.md with
python3-nacl (Debian), for checking KALDOR's files from outside.

    kdx_reference.py decrypt FILE OUT      passphrase from the KDX_PASSPHRASE environment variable
    kdx_reference.py encrypt IN FILE       IN holds the plain bytes (CP866 lines ending in CR LF)

Options for encrypt: --ops N, --mem-kib N, --chunk N (defaults: the values KALDOR writes).
Exit status 0 on success, 2 when the file does not open (wrong passphrase, changed or cut).
"""
import argparse
import os
import struct
import sys
import unicodedata

from nacl import bindings as b
from nacl.exceptions import CryptoError
from nacl.utils import random

MAGIC = b"KALDORX\x1a"
VERSION = 1
ARGON2ID13 = 2
HEADER = struct.Struct("<8sBBII16sI24s")  # magic, version, algorithm, passes, KiB, salt, chunk, stream header
assert HEADER.size == 62
OVERHEAD = b.crypto_secretstream_xchacha20poly1305_ABYTES  # 17
TAG_MESSAGE = b.crypto_secretstream_xchacha20poly1305_TAG_MESSAGE
TAG_FINAL = b.crypto_secretstream_xchacha20poly1305_TAG_FINAL


class Refused(Exception):
    pass


def passphrase_bytes(text):
    return unicodedata.normalize("NFC", text).encode("utf-8")


def derive(passphrase, salt, ops, mem_kib):
    return b.crypto_pwhash_alg(32, passphrase_bytes(passphrase), salt, ops, mem_kib * 1024, ARGON2ID13)


def encrypt(passphrase, plain, ops=4, mem_kib=131072, chunk=65536):
    salt = random(16)
    key = derive(passphrase, salt, ops, mem_kib)
    state = b.crypto_secretstream_xchacha20poly1305_state()
    stream_header = b.crypto_secretstream_xchacha20poly1305_init_push(state, key)
    header = HEADER.pack(MAGIC, VERSION, ARGON2ID13, ops, mem_kib, salt, chunk, stream_header)
    out = [header]
    at = 0
    first = True
    while True:
        left = len(plain) - at
        last = left < chunk
        n = left if last else chunk
        out.append(b.crypto_secretstream_xchacha20poly1305_push(
            state, plain[at:at + n], header if first else None, TAG_FINAL if last else TAG_MESSAGE))
        first = False
        at += n
        if last:
            return b"".join(out)


def decrypt(passphrase, data):
    if len(data) < len(MAGIC) or data[:8] != MAGIC:
        raise Refused("not a .kdx file")
    if len(data) < HEADER.size:
        raise Refused("short header")
    magic, version, algorithm, ops, mem_kib, salt, chunk, stream_header = HEADER.unpack_from(data)
    if version != VERSION or algorithm != ARGON2ID13:
        raise Refused("version or algorithm")
    if not (1 <= ops <= 64 and 8 <= mem_kib <= 1048576 and 1 <= chunk <= 16777216):
        raise Refused("parameters out of range")
    key = derive(passphrase, salt, ops, mem_kib)
    state = b.crypto_secretstream_xchacha20poly1305_state()
    b.crypto_secretstream_xchacha20poly1305_init_pull(state, stream_header, key)
    header = data[:HEADER.size]
    at = HEADER.size
    sealed = chunk + OVERHEAD
    out = []
    first = True
    while True:
        left = len(data) - at
        last = left < sealed
        n = left if last else sealed
        if n < OVERHEAD:
            raise Refused("cut short")
        try:
            plain, tag = b.crypto_secretstream_xchacha20poly1305_pull(
                state, data[at:at + n], header if first else None)
        except CryptoError:
            raise Refused("a chunk does not open")
        if tag != (TAG_FINAL if last else TAG_MESSAGE):
            raise Refused("wrong chunk tag")
        out.append(plain)
        first = False
        at += n
        if last:
            return b"".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["encrypt", "decrypt"])
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--ops", type=int, default=4)
    parser.add_argument("--mem-kib", type=int, default=131072)
    parser.add_argument("--chunk", type=int, default=65536)
    args = parser.parse_args()
    passphrase = os.environ.get("KDX_PASSPHRASE")
    if passphrase is None:
        sys.exit("KDX_PASSPHRASE is not set")
    with open(args.source, "rb") as f:
        data = f.read()
    try:
        result = (encrypt(passphrase, data, args.ops, args.mem_kib, args.chunk) if args.mode == "encrypt"
                  else decrypt(passphrase, data))
    except Refused as refusal:
        print("refused: %s" % refusal, file=sys.stderr)
        sys.exit(2)
    with open(args.target, "wb") as f:
        f.write(result)


if __name__ == "__main__":
    main()
