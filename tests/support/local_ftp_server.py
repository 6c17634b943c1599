"""An FTP server for tests: pyftpdlib on 127.0.0.1 at a free port, one account whose home folder
may be written. Prints "PORT <n>" once it listens; ends when its standard input closes (the test
that started it has ended). With --drop-after N it closes the data connection of an upload after
N bytes, as a server that breaks off half way; with --read-limit B it takes uploads at B bytes a
second."""

import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--read-limit", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")

    class DroppingDTPHandler(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if self.tot_bytes_received >= args.drop_after and not self._closed:
                self._resp = ("426 Connection closed; transfer aborted.", lambda *a, **k: None)
                self.close()

        handle_read_event = handle_read

    handler = type("Handler", (FTPHandler,), {})
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.1
    if args.drop_after > 0:
        handler.dtp_handler = DroppingDTPHandler
    elif args.read_limit > 0:
        handler.dtp_handler = type("SlowDTPHandler", (ThrottledDTPHandler,), {"read_limit": args.read_limit})
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
