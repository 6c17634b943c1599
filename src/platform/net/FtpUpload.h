#pragma once
// Uploading a file to an FTP account with libcurl, with the contract of the downloads beside it:
// the transfer runs on a worker thread while the caller's events flow, progress and the cancel
// question every 50 ms. TLS is used when the server offers it (explicit FTPS, the peer
// verified); a server without it is spoken to in plain FTP. The user name and password go to
// libcurl as options, never into an address, and what the program sends (PASS among it) is
// never handed out: only the server's reply lines are.

#include "platform/net/Download.h"

#include <QString>

#include <functional>

namespace net {

struct FtpAccount {
    QString host;  // a plain host name or address, with an optional ":port"
    QString user;
    QString password;
};

// Whether host is a plain host name, IPv4 address or bracketed IPv6 address, with an optional
// ":port" (1..65535), and nothing else (no user, path, blanks or scheme).
bool isPlainHost(const QString& host);

// Called on the caller's thread with each reply line of the server, without its line end.
using ServerReply = std::function<void(const QString& line)>;

// Uploads file into the account's home folder as remoteName, replacing a file of that name.
// ok only when libcurl reports the whole file stored; received counts the bytes sent and status
// holds the server's last reply code.
Result uploadFile(const QString& file, const FtpAccount& account, const QString& remoteName,
                  const Options& options = defaultOptions(), const Progress& progress = {},
                  const CancelRequested& cancel = {}, const ServerReply& serverReply = {});

}  // namespace net
