#!/ usr / bin / python3
"""A real FTP server on loopback for the update tests (pyftpdlib).

Serves --root to one user, listens on a free port of 127.0.0.1 and writes that port to
--port-file once it accepts connections. Faults on request: --refuse-size NAME answers SIZE for
that name with 502, --fail-retr NAME refuses to send that file, --stall-nlst never answers NLST,
--trickle-retr RATE sends every download at RATE bytes a second (with --trickle-only NAME only the
downloads of those names), --cut-retr NAME sends the first half of that file and closes the data
connection as if it were complete, --silent-retr NAME opens the data connection for that file and
never sends a byte, --oversize-retr NAME sends that file followed by 300 MB more than its size,
--tls-required PEM serves explicit FTPS only (certificate and key in PEM; its TLS data
connections do not take libcurl's resumed sessions, so only the control connection is usable).
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class Oversize:
    """The file's bytes, then 300 MB more."""

    def __init__(self, fd):
        self.fd = fd
        self.extra = 300 * 1024 * 1024

    def more(self):
        data = self.fd.read(65536) if not self.fd.closed else b""
        if data:
            return data
        n = min(65536, self.extra)
        self.extra -= n
        return b"x" * n


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--refuse-size", action="append", default=[])
    parser.add_argument("--fail-retr", action="append", default=[])
    parser.add_argument("--stall-nlst", action="store_true")
    parser.add_argument("--trickle-retr", type=int, default=0)
    parser.add_argument("--trickle-only", action="append", default=[])
    parser.add_argument("--cut-retr", action="append", default=[])
    parser.add_argument("--silent-retr", action="append", default=[])
    parser.add_argument("--oversize-retr", action="append", default=[])
    parser.add_argument("--tls-required", metavar="PEM")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)

    base = TLS_FTPHandler if args.tls_required else FTPHandler

    class Handler(base):
        def ftp_SIZE(self, path):
            if os.path.basename(path) in args.refuse_size:
                self.respond("502 SIZE refused.")
                return
            return super().ftp_SIZE(path)

        trickle_now = not args.trickle_only

        def ftp_RETR(self, file):
            name = os.path.basename(file)
            if args.trickle_only:
                self.trickle_now = name in args.trickle_only
            if name in args.fail_retr:
                self.respond("550 Not allowed.")
                return
            if name in args.cut_retr:
                with open(file, "rb") as f:
                    data = f.read()
                # The data connection closes after half, and the reply says all went well.
                self.push_dtp_data(data[: len(data) // 2], cmd="RETR")
                return file
            if name in args.silent_retr:
                self.respond("150 File status okay. About to open data connection.")
                return  # the data connection stays open and idle
            if name in args.oversize_retr:
                fd = open(file, "rb")
                self.push_dtp_data(Oversize(fd), isproducer=True, file=fd, cmd="RETR")
                return file
            return super().ftp_RETR(file)

        def ftp_NLST(self, path):
            if args.trickle_only:
                self.trickle_now = False
            if args.stall_nlst:
                return  # the reply never comes
            return super().ftp_NLST(path)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    if args.trickle_retr:

        class Trickle(ThrottledDTPHandler):
            write_limit = args.trickle_retr

            def send(self, data):
                if self.cmd_channel.trickle_now:
                    return super().send(data)
                return DTPHandler.send(self, data)

        Handler.dtp_handler = Trickle
    if args.tls_required:
#Explicit FTPS : AUTH TLS before the login, protected data connections.
        Handler.certfile = args.tls_required
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    server = FTPServer(("127.0.0.1", 0), Handler)
    temp = args.port_file + ".tmp"
    with open(temp, "w") as f:
        f.write(str(server.address[1]))
    os.rename(temp, args.port_file)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
