#pragma once

#include <QDateTime>
#include <QString>

// The upload folder's name: month, day, hour (24-hour), minute and second,
// two digits each ("0611044516" for 11 June, 04:45:16).
[[nodiscard]] QString uploadTimeStamp(const QDateTime& when);

// The posting-information file of an upload: the login name, "_", the time
// stamp and ".txt". With a ten-character login name it is 25 characters
// long, which is how the transfer finds it as the posting notification.
[[nodiscard]] QString postingInfoFileName(const QString& loginName, const QString& timeStamp);
