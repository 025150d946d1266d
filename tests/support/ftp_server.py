#!/ usr / bin / python3
"""A real FTP server on loopback for the update tests (pyftpdlib).

Serves --root to one user, listens on a free port of 127.0.0.1 and writes that port to
--port-file once it accepts connections. Faults on request: --refuse-size NAME answers SIZE for
that name with 502, --fail-retr NAME refuses to send that file, --stall-nlst never answers NLST, --trickle-retr RATE sends every download at RATE bytes a second,
--tls-required PEM serves explicit FTPS only (certificate and key in PEM; its TLS data
connections do not take libcurl's resumed sessions, so only the control connection is usable).
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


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

        def ftp_RETR(self, file):
            if os.path.basename(file) in args.fail_retr:
                self.respond("550 Not allowed.")
                return
            return super().ftp_RETR(file)

        def ftp_NLST(self, path):
            if args.stall_nlst:
                return  # the reply never comes
            return super().ftp_NLST(path)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    if args.trickle_retr:

        class Trickle(ThrottledDTPHandler):
            write_limit = args.trickle_retr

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
