#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few valid containers and attachment directories.

Run from anywhere; the files land beside this script. The fuzzers only read these as starting points.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAGIC = 0xD1EC0131


def container(segments):
    """Chained 128-byte blocks, each segment in consecutive blocks; the file's last block unpadded."""
    out = bytearray()
    starts = []
    block = 0
    for payload in segments:
        n = max(1, -(-len(payload) // 124))
        starts.append(block)
        for k in range(n):
            nxt = block + 1 if k + 1 < n else -1
            piece = payload[k * 124:(k + 1) * 124]
            out += struct.pack('<i', nxt) + piece
            block += 1
            if len(out) % 128:
                out += b'\0' * (128 - len(out) % 128)
    # The last block of the file is not padded: cut the padding of the final block.
    last = segments[-1]
    tail = len(last) - (max(1, -(-len(last) // 124)) - 1) * 124
    del out[len(out) - 128 + 4 + tail:]
    return bytes(out), starts


def sized(data):
    return struct.pack('<I', len(data)) + data


def directory(entries):
    d = struct.pack('<III', MAGIC, 1, len(entries))
    for seg, name in entries:
        d += struct.pack('<II', seg, len(name)) + name
    return d


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


# Containers: the directory first (segment 0), naming attachments that follow it.
hello, big = sized(b'hello'), sized(bytes((i * 13) & 0xFF for i in range(300)))
dir_len = len(directory([(0, b'hello.txt'), (0, b'Big.BMP')]))
first = max(1, -(-dir_len // 124))
entries = [(first, b'hello.txt'), (first + 1, b'Big.BMP')]
data, starts = container([directory(entries), hello, big])
assert starts == [0, first, first + 1]
write('corpus_container', 'directory_two_attachments', data)
write('corpus_container', 'chain_of_three_blocks', container([bytes(range(256)) + bytes(116)])[0])
write('corpus_container', 'empty_segment', struct.pack('<i', -1))
write('corpus_container', 'short_last_block', container([b'a' * 130])[0])
write('corpus_container', 'colliding_names',
      container([directory([(1, b'plumless'), (2, b'buckeroo')]), sized(b'P'), sized(b'B')])[0])

# Directory payloads for fuzz_attachments: blocks 0 ("hello"), 1 (empty) and 2 (300 bytes) exist.
write('corpus_attachments', 'three_entries', directory([(0, b'hello.txt'), (1, b'empty.png'), (2, b'Big.BMP')]))
write('corpus_attachments', 'no_entries', directory([]))
write('corpus_attachments', 'colliding_names', directory([(0, b'plumless'), (2, b'buckeroo')]))
write('corpus_attachments', 'no_magic', b'\0' * 12)
