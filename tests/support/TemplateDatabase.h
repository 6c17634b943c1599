#pragma once
// A test's own database: a copy of the built empty template, opened under the template's key.

#include "platform/db/Database.h"

#include <QString>

#include <memory>

namespace testing_support {

// The key the build gives the template.
inline const QByteArray kTemplateKey = "Fe3Cu7Kx9Qm4Zt";

// Copies build/bin/sysinc.dat to path (making its folder, replacing a file there) and opens the copy.
// Throws std::runtime_error when the copy cannot be made.
std::unique_ptr<db::Database> OpenTemplateCopy(const QString& path);

}  // namespace testing_support
