"""A throw-away FTP server for the tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens, then serves until its standard input
closes (so it never outlives the test that started it) or it is killed.

  ftp_server.py --account NAME:PASSWORD:HOME [--account ...]
                [--encoding utf8|cp932] [--command-log FILE]
"""
import argparse
import logging
import warnings

warnings.simplefilter("ignore", DeprecationWarning)
import asynchat  # noqa: E402  (pyftpdlib's own base)
import sys
import threading
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_handler(encoding, command_log):
    class Handler(FTPHandler):
        # The tests try wrong passwords; the default three-second penalty
        # would only slow them down.
        auth_failed_timeout = 0

        def decode(self, data):
            return data.decode(encoding, self.unicode_errors)

        def push(self, s):
            asynchat.async_chat.push(self, s.encode(encoding, self.unicode_errors))

        def pre_process_command(self, line, cmd, arg):
            if command_log:
                with open(command_log, "a", encoding="utf-8") as f:
                    f.write((cmd if cmd == "PASS" else line) + "\n")
            super().pre_process_command(line, cmd, arg)

    return Handler


def exit_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--account", action="append", default=[])
    parser.add_argument("--encoding", default="utf8")
    parser.add_argument("--command-log", default="")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    for account in args.account:
        name, password, home = account.split(":", 2)
        authorizer.add_user(name, password, home, perm="elradfmwMT")
    handler = make_handler(args.encoding, args.command_log)
    handler.authorizer = authorizer
    handler.banner = "test server ready"

    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
