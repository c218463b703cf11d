#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_qdl: class tables, node records and a small report container.

The first byte of each seed selects what fuzz_qdl reads the rest as (0 class table, 1 node record,
2 container, 3 class table whose methods are run). Run from anywhere; the files land in corpus_qdl beside
this script.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def i32(v):
    return struct.pack('<i', v)


def u32(v):
    return struct.pack('<I', v)


def tstr(s):
    if s is None:
        return struct.pack('<h', -1)
    b = s.encode('latin-1')
    return struct.pack('<h', len(b)) + b


def head(name):
    return tstr(name) + i32(-1) + i32(-1)


def cid(name):
    return u32(zlib.crc32(name.encode()))


def num(x):
    return i32(2) + struct.pack('<d', x)


def text(s):
    return i32(1) + tstr(s)


def variable(name, kind, index, value):
    # index, type, storage VARIABLE, visibility Local, default value
    return cid('TVarVariable') + head(name) + i32(index) + i32(kind) + i32(0) + i32(2) + value


def port(name, default, allowed):
    return head(name) + i32(default) + u32(1) + i32(allowed) + u32(0) + i32(2) + i32(0) + i32(-1) + u32(0) + u32(0)


def class_table():
    # index, type NoType, storage, visibility Local, passing mode
    ret = cid('TVarReturn') + head('RETURN.VALUE') + i32(0) + i32(0) + i32(0) + i32(2) + i32(0)
    method = head('M') + u32(1) + ret + i32(0) + i32(0) + u32(0) + i32(0) + i32(-1) + i32(2)
    root = (head('Root') + u32(2) + variable('title', 1, 0, text('Report')) + variable('n', 2, 1, num(2.5)) + i32(2)
            + u32(2) + port('body', 1, 1) + port('foot', -1, 1)
            + u32(1) + method
            + u32(0)                           # allowed parents
            + u32(1) + head('M') + i32(0)      # vtable
            + u32(1) + i32(0) + i32(0)         # system vtable
            + i32(0) + i32(0))
    imported = cid('TVarImported') + head('title') + i32(0) + i32(1) + i32(0) + i32(2) + u32(2) + i32(0) + i32(0)
    child = (head('Child') + u32(1) + imported + i32(1) + u32(1) + port('sub', -1, 1) + u32(0)
             + u32(2) + i32(0) + i32(1) + u32(0) + u32(0) + i32(0) + i32(0))
    return u32(2) + root + child + i32(0) + u32(0) + i32(0)


def param_like(cls, name, index, kind):
    # TVarReturn, TVarParameter, TVarNOfParm: index, type, storage VARIABLE, visibility Local, ByValue
    return cid(cls) + head(name) + i32(index) + i32(kind) + i32(0) + i32(2) + i32(0)


def instr(cls, text, *fields):
    return cid(cls) + head(text) + b''.join(i32(f) for f in fields)


def immediate(value):
    return cid('TIPushImmediate') + head('PUSH IMMEDIATE') + b'\x01' + value


def run_table():
    """Class 0 "Counter" (class variable s: String "") with Count(n) -> Numeric:
        i := 0; while i < n: i := i + 1; s := s + "ab"; RETURN.VALUE := i + SysC(5); Nothing()
    and Nothing(), which only returns. System vtable entry 0 names SysC (table 0, index 2)."""
    locals_ = (u32(4) + param_like('TVarReturn', 'RETURN.VALUE', -3, 2) + param_like('TVarParameter', 'n', -2, 2)
               + param_like('TVarNOfParm', 'NPARM.VALUE', -1, 2) + variable('i', 2, 0, num(0))
               + i32(1) + i32(-3))
    code = [
        instr('TIPushLocal', 'PUSH LOCAL', 3), immediate(num(0)), instr('TINumAssign', '[:= (NUMERIC)]'),
        instr('TIPushLocal', 'PUSH LOCAL', 3), instr('TIPushLocal', 'PUSH LOCAL', 1),            # 3: loop
        instr('TINumLT', '[< (NUMERIC)]'), instr('TIJZero', 'JUMP-IF-ZERO', 11),                  # -> 18
        instr('TIPushLocal', 'PUSH LOCAL', 3), instr('TIPushLocal', 'PUSH LOCAL', 3), immediate(num(1)),
        instr('TINumAdd', '[+ (NUMERIC)]'), instr('TINumAssign', '[:= (NUMERIC)]'),
        instr('TIPushObject', 'PUSH GLOBAL', 0), instr('TIPushObject', 'PUSH GLOBAL', 0),
        immediate(text('ab')), instr('TIStrAdd', '[+ (STRING)]'), instr('TIStrAssign', '[:= (NUMERIC)]'),
        instr('TIJump', 'JUMP', -15),                                                             # 17 -> 3
        instr('TIPushLocal', 'PUSH LOCAL', 0), instr('TIPushLocal', 'PUSH LOCAL', 3),             # 18
        immediate(i32(0)), immediate(num(5)), instr('TISystemCall', 'CALL [SYSTEM]', 0, 1),      # result slot, 5
        instr('TINumAdd', '[+ (NUMERIC)]'), instr('TINumAssign', '[:= (NUMERIC)]'),
        instr('TIUserCall', 'CALL [USER]', 1, 0),
        instr('TIReturn', 'RETURN'),
    ]
    count = head('Count') + locals_ + u32(len(code)) + b''.join(code) + i32(0) + i32(-1) + i32(2)
    nothing = (head('Nothing') + u32(2) + param_like('TVarReturn', 'RETURN.VALUE', 0, 0)
               + param_like('TVarNOfParm', 'NPARM.VALUE', -1, 2) + i32(0) + i32(-1)
               + u32(1) + instr('TIReturn', 'RETURN') + i32(0) + i32(-1) + i32(2))
    counter = (head('Counter') + u32(1) + variable('s', 1, 0, text('')) + i32(1)
               + u32(0)                                                    # ports
               + u32(2) + count + nothing
               + u32(0)                                                    # allowed parents
               + u32(2) + head('Count') + i32(0) + head('Nothing') + i32(1)  # vtable
               + u32(1) + i32(0) + i32(2)                                  # system vtable: SysC
               + i32(0) + i32(0))
    return u32(1) + counter + i32(0) + u32(0) + i32(0)


def node(cls, slot, children, handles, uid, passes):
    out = i32(-1) + i32(slot) + i32(cls) + u32(len(children))
    for block, p, flags in children:
        out += u32(block) + i32(p) + bytes([flags, 0, 0, 0])
    out += u32(len(handles)) + b''.join(handles) + i32(uid) + u32(len(passes)) + b''.join(i32(p) for p in passes)
    return out


def owned(value):
    return b'\x01' + value


def root_node(children):
    return node(0, -1, children, [owned(text('Report')), owned(num(2.5))], 1, [0, 0])


def child_node(slot, children, uid):
    return node(1, slot, children, [b'\x00'], uid, [0])


def container(segments):
    """Each segment in consecutive chained blocks; the file's last block unpadded."""
    out = bytearray()
    starts = []
    for payload in segments:
        n = max(1, -(-len(payload) // 124))
        starts.append(len(out) // 128)
        for k in range(n):
            block = len(out) // 128
            nxt = block + 1 if k + 1 < n else -1
            piece = payload[k * 124:(k + 1) * 124]
            out += i32(nxt) + piece
            if k + 1 < n or payload is not segments[-1]:
                out += b'\0' * (-len(out) % 128)
    return bytes(out), starts


def main():
    table = class_table()
    table_blocks = -(-len(table) // 124)
    a = table_blocks          # first child
    b = table_blocks + 1      # grandchild below a
    c = table_blocks + 2      # second child
    segments = [table,
                child_node(0, [(b, 0, 0)], 11),
                child_node(1, [], 12),
                child_node(0, [], 13),
                root_node([(a, 0, 0), (c, 1, 2)])]
    tree, starts = container(segments)
    assert starts[1:] == [a, b, c, table_blocks + 3]
    seeds = {
        'class_table': b'\x00' + table,
        'node_root': b'\x01' + root_node([(7, 0, 0), (8, 1, 1)]),
        'node_child': b'\x01' + child_node(0, [(3, 0, 0)], 5),
        'container_tree': b'\x02' + tree,
        'run_methods': b'\x03' + run_table(),
    }
    folder = os.path.join(HERE, 'corpus_qdl')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
