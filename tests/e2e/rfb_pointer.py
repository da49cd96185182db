#!/usr/bin/env python3
"""A few lines of RFB (VNC) client, to move and click the pointer that wayvnc
gives a headless compositor's seat.
  rfb_pointer.py HOST:PORT move X Y | click X Y | key KEYSYM
Coordinates are in the served output's pixels."""
import socket
import struct
import sys
import time


def connect(address):
    host, port = address.rsplit(":", 1)
    s = socket.create_connection((host, int(port)), timeout=10)
    version = s.recv(12)
    if not version.startswith(b"RFB "):
        sys.exit("not an RFB server: %r" % version)
    s.sendall(b"RFB 003.008\n")
    count = s.recv(1)[0]
    types = s.recv(count)
    if 1 not in types:
        sys.exit("the server wants authentication: %r" % list(types))
    s.sendall(b"\x01")
    if struct.unpack(">I", s.recv(4))[0] != 0:
        sys.exit("the server refused the connection")
    s.sendall(b"\x01")  # shared
    header = b""
    while len(header) < 24:
        header += s.recv(24 - len(header))
    name_length = struct.unpack(">I", header[20:24])[0]
    while name_length > 0:
        name_length -= len(s.recv(name_length))
    return s


def pointer(s, mask, x, y):
    s.sendall(struct.pack(">BBHH", 5, mask, x, y))


def main():
    s = connect(sys.argv[1])
    what = sys.argv[2]
    if what == "key":
        keysym = int(sys.argv[3], 0)
        for down in (1, 0):
            s.sendall(struct.pack(">BBxxI", 4, down, keysym))
    else:
        x, y = int(sys.argv[3]), int(sys.argv[4])
        pointer(s, 0, x, y)
        if what == "click":
            time.sleep(0.05)
            pointer(s, 1, x, y)
            time.sleep(0.05)
            pointer(s, 0, x, y)
    time.sleep(0.2)  # let the server take the events before the connection ends
    s.close()


main()
