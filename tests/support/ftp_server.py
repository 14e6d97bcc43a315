"""A throw-away FTP server for the tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens, then serves until its standard input
closes (so it never outlives the test that started it) or it is killed.

  ftp_server.py --account NAME:PASSWORD:HOME [--account ...]
                [--encoding utf8|cp932] [--command-log FILE]
                [--read-only NAME] [--tls-cert PEM --tls-key PEM]
                [--disk-full] [--no-mlsd] [--stall-transfer-end SECONDS]
                [--read-limit BYTES_PER_SECOND]

  --read-only NAME          the account may list and read, nothing more
  --tls-cert/--tls-key      explicit TLS, required on control and data
  --disk-full               every upload is refused with "552"
  --no-mlsd                 MLSD is an unknown command, as on old servers
  --stall-transfer-end S    after an upload's bytes, the whole server stops
                            answering for S seconds before "226"
  --read-limit B            uploads arrive at B bytes a second
"""
import argparse
import logging
import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)
import asynchat  # noqa: E402  (pyftpdlib's own base)
import sys
import threading
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def make_handler(args):
    base = FTPHandler
    if args.tls_cert:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler

    class Handler(base):
        # The tests try wrong passwords; the default three-second penalty
        # would only slow them down.
        auth_failed_timeout = 0

        def decode(self, data):
            return data.decode(args.encoding, self.unicode_errors)

        def push(self, s):
            asynchat.async_chat.push(self, s.encode(args.encoding, self.unicode_errors))

        def pre_process_command(self, line, cmd, arg):
            if args.command_log:
                with open(args.command_log, "a", encoding="utf-8") as f:
                    f.write((cmd if cmd == "PASS" else line) + "\n")
            if args.disk_full and cmd in ("STOR", "APPE"):
                self.respond("552 Requested file action aborted. Exceeded storage allocation.")
                return
            if args.no_mlsd and cmd == "MLSD":
                self.respond('500 Command "MLSD" not understood.')
                return
            super().pre_process_command(line, cmd, arg)

        def respond(self, resp, logfun=logging.debug):
            if args.stall_transfer_end and resp.startswith("226"):
                time.sleep(args.stall_transfer_end)
            super().respond(resp, logfun)

    class Listings(AbstractedFS):
        # pyftpdlib writes listings in UTF-8 whatever the control
        # connection speaks.
        def _recode(self, lines):
            for line in lines:
                yield line.decode("utf8", "replace").encode(args.encoding, "replace")

        def format_list(self, *a, **k):
            return self._recode(super().format_list(*a, **k))

        def format_mlsx(self, *a, **k):
            return self._recode(super().format_mlsx(*a, **k))

    Handler.abstracted_fs = Listings
    if args.tls_cert:
        from pyftpdlib.handlers import TLS_DTPHandler

        class TlsData(TLS_DTPHandler):
            # libcurl shakes hands on a data connection before it sends the
            # command that uses it; the base class takes such early bytes
            # for a client that hung up.
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = TlsData
        Handler.certfile = args.tls_cert
        Handler.keyfile = args.tls_key
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    if args.read_limit:

        class Throttled(ThrottledDTPHandler):
            read_limit = args.read_limit

        Handler.dtp_handler = Throttled
    return Handler


def exit_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--account", action="append", default=[])
    parser.add_argument("--encoding", default="utf8")
    parser.add_argument("--command-log", default="")
    parser.add_argument("--read-only", action="append", default=[])
    parser.add_argument("--tls-cert", default="")
    parser.add_argument("--tls-key", default="")
    parser.add_argument("--disk-full", action="store_true")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--stall-transfer-end", type=float, default=0)
    parser.add_argument("--read-limit", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    for account in args.account:
        name, password, home = account.split(":", 2)
        perm = "elr" if name in args.read_only else "elradfmwMT"
        authorizer.add_user(name, password, home, perm=perm)
    handler = make_handler(args)
    handler.authorizer = authorizer
    handler.banner = "test server ready"

    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
