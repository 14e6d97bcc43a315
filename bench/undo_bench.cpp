// Undo and redo on a work of 254 pages with 20-megapixel pictures: every
// step timed with the canvas and the direction list's rebuild it causes, the
// memory 1000 edits of regions and directions hold in the undo history, and
// the page commands whose steps move whole pages (store, delete, select).
#include <QTemporaryDir>

#include <malloc.h>

#include "bench_support.h"
#include "core/geometry/outline.h"
#include "core/session/session.h"
#include "ui/canvas/work_canvas.h"

namespace {

constexpr int kPages = 254;
constexpr int kEdits = 1000;

double heapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Twelve entries a page: regions of 5 and 33 points between stop and move times.
Page pageWith(const QString& image, int n) {
    Page page;
    page.imagePath = image;
    for (int i = 0; i < 4; ++i) {
        page.directions.push_back(Direction::timing(KindStopTime, 1000 + n));
        page.directions.push_back(
            Direction::region(i % 2 ? RectToPolygon({10 * i, 10}, {400 + i, 300}) : CircleToPolygon({900, 700}, 200 + i, 32)));
        page.directions.push_back(Direction::timing(KindMoveTime, 500));
    }
    page.directionCount = static_cast<std::int32_t>(page.directions.size());
    return page;
}

// One edit of the working page, as the canvas or the direction list makes it.
void edit(Session& session, WorkCanvas& canvas, int i) {
    switch (i % 4) {
        case 0: {
            session.setTool(2);
            const float x = float(100 + i % 50 * 40);
            session.canvasMouse(MouseAction::Down, ButtonLeft, 0, canvas.surface(), x, 200);
            session.canvasMouse(MouseAction::Move, ButtonLeft, 0, canvas.surface(), x + 300, 500);
            session.canvasMouse(MouseAction::Up, ButtonLeft, 0, canvas.surface(), x + 300, 500);
            break;
        }
        case 1:
            session.editEntries([&] {
                WorkingPage& page = session.editableWorkingPage();
                page.directions.insert(page.directions.begin() + 1, Direction::timing(KindMoveTime, 250));
                ++page.directionCount;
                return true;
            });
            break;
        case 2:
            session.editEntries([&] {
                session.editableWorkingPage().directions[0].value += 10;
                return true;
            });
            break;
        default:
            session.editEntries([&] {
                WorkingPage& page = session.editableWorkingPage();
                std::swap(page.directions[1], page.directions[2]);
                return true;
            });
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("writing two 20-megapixel pictures...\n");
    const QString images[2] = {bench::writePhotoJpeg(dir.filePath("a.jpg"), 5472, 3648),
                               bench::writePhotoJpeg(dir.filePath("b.jpg"), 5472, 3648)};

    bench::SilentPrompter prompter;
    Session session{prompter, ProjectPlaces{}};
    WorkCanvas canvas(session, prompter);
    canvas.resize(1292, 812);
    canvas.show();
    Work& work = session.workInPlace();
    for (int n = 0; n < kPages; ++n) work.pages.push_back(pageWith(images[n % 2], n));
    work.pageCount = kPages;
    session.selectPage(kPages / 2);
    session.undoStack().clear();

    const double before = heapMegabytes();
    for (int i = 0; i < kEdits; ++i) edit(session, canvas, i);
    const double withHistory = heapMegabytes();
    std::printf("%d edits of regions and directions, %d undo steps\n", kEdits, session.undoStack().count());

    bench::report("undo of one edit (canvas and list repainted)",
                  bench::measure(kEdits, [&](int) { session.undoStack().undo(); }), 16);
    bench::report("redo of one edit (canvas and list repainted)",
                  bench::measure(kEdits, [&](int) { session.undoStack().redo(); }), 16);

    const double edited = heapMegabytes();
    session.undoStack().clear();
    const double cleared = heapMegabytes();
    std::printf("undo history of %d edits: %.2f MB (heap %.2f -> %.2f MB, %.2f MB after clearing it)  (goal <= 10 MB)\n",
                kEdits, edited - cleared, before, withHistory, cleared);

    // Page commands: each step moves whole pages. The picture stays the same
    // (select and store keep page 128's), so the steps time the work, not decoding.
    const auto pageSteps = [&](const char* what, const std::function<void()>& command) {
        command();
        char label[96];
        std::snprintf(label, sizeof label, "undo / redo of %s", what);
        bench::report(label, bench::measure(40, [&](int i) {
                          if (i % 2) session.undoStack().redo();
                          else session.undoStack().undo();
                      }), 16);
    };
    pageSteps("更新 (page 128 replaced)", [&] { session.storePage(); });
    pageSteps("削除 of page 1 (253 pages move)", [&] { session.deletePage(0); });
    const auto pageShowing = [&](bool samePicture) {
        const int current = session.work().currentPage - 1;
        for (int j = current + 1; j < session.work().pageCount; ++j)
            if ((session.work().pages[std::size_t(j)].imagePath == session.work().workingPage.imagePath) == samePicture)
                return j;
        return 0;
    };
    pageSteps("ページの選択 with unstored edits", [&] {
        edit(session, canvas, 0);
        session.selectPage(pageShowing(true));
    });
    // Bringing another picture back decodes it: one page load, as page_load_bench times it.
    pageSteps("ページの選択 to another picture (20 MP decode)", [&] {
        edit(session, canvas, 0);
        session.selectPage(pageShowing(false));
    });
    return 0;
}
