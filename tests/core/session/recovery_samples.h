#pragma once

#include "core/model/work.h"
#include "support/qt_printers.h"

#include <QString>

#include <tuple>

// A work holding everything a recovery file must keep: regions, timing and
// effect entries, a point array that is empty beside one that is absent, a
// point count that differs from its points, a page whose storage runs past
// its direction count, a stored page beyond the page count (left by a
// deletion), a spare text in CP932, a working page edited since it was
// loaded, posting information, and Japanese text along with characters that
// CP932 cannot hold. `imageFolder` is where its page images are said to be.
inline Work sampleRecoveryWork(const QString& imageFolder) {
    const auto image = [&](const QString& name) { return imageFolder + u'/' + name; };
    const auto rect = [](int x, int y) {
        return Direction::region({{x, y}, {x + 200, y}, {x + 200, y + 100}, {x, y + 100}, {x, y}});
    };
    Direction effect = Direction::timing(KindEffect, 3);
    effect.moveTime = 1500;
    effect.stopTime = 250;
    Direction emptyPoints = Direction::region({}, 2);
    Direction miscounted = rect(5, 5);
    miscounted.pointCount = 3;
    Direction effectPoint = Direction::region({{640, 480}});
    effectPoint.kind = KindEffectPoint;

    Work work;
    work.pages = {
        Page{{Direction::timing(KindStopTime, 1000), rect(0, 0), Direction::timing(KindMoveTime, 800),
              rect(100, 50)},
             4,
             image(QStringLiteral("_C_001.jpg")),
             QByteArray("\x83\x79\x81\x5B\x83\x57", 6)},
        Page{{effect, emptyPoints, miscounted, effectPoint, rect(9, 9)},
             4,
             image(QStringLiteral("ページ２.jpg")),
             {}},
        Page{{Direction::timing(KindStopTime, 2000)}, 1, image(QStringLiteral("café ☕.jpg")), {}},
        Page{{rect(1, 1)}, 1, image(QStringLiteral("deleted.jpg")), {}},
    };
    work.pageCount = 3;
    work.workingPage = {{Direction::timing(KindStopTime, 1000), rect(300, 200), rect(310, 210)},
                        2,
                        image(QStringLiteral("ページ２.jpg"))};
    work.currentPage = 2;
    work.projectPath = QStringLiteral("/home/作者/漫画/第１話.dat");
    work.stageWidth = 1024;
    work.stageHeight = 768;
    PostingInfo& info = work.postingInfo;
    info.title = QStringLiteral("夜明けの街");
    info.loginName = QStringLiteral("sakura");
    info.proFlag = 1;
    info.magazine = QStringLiteral("週刊　テスト");
    info.genreCode = 99;
    info.genreOther = QStringLiteral("その他のジャンル");
    info.authorName = QStringLiteral("山田 花子");
    info.authorUrl = QStringLiteral("https://example.invalid/~hanako");
    info.comment = QStringLiteral("一行目\r\n二行目 🌸 \"引用\"");
    info.spare6 = QStringLiteral("予備");
    return work;
}

// Every field of a work, to compare two at once.
inline auto fieldsOf(const Work& w) {
    return std::tie(w.pages, w.pageCount, w.workingPage, w.postingInfo, w.currentPage, w.projectPath,
                    w.stageWidth, w.stageHeight);
}
