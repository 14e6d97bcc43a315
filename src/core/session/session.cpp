/*
 * Session keeps the work and turns each command into an undo step. record captures the work before
 * a change, runs it, and push turns the difference into a WorkEditCommand; its first redo is
 * skipped because the edit is already done. Undo and redo go back through applyChange and
 * announce, which emit the signals for what the change touched, move the selection after its
 * region, and compare the work with the pages and posting info last saved or opened. Opening and
 * restoring push whole documents instead. Canvas presses go to selection drags first, then to the
 * region input.
 */
#include "core/session/session.h"

#include <QFileInfo>

#include "core/directions/direction_list_ops.h"
#include "core/geometry/rounding.h"
#include "core/regions/region_drawing.h"

#include <utility>

// One edit of the work, kept as the part of the work it changed. It is
// recorded after the edit was made, so its first redo has nothing to do.
class WorkEditCommand : public QUndoCommand {
public:
    WorkEditCommand(Session& session, const QString& name, WorkChange change)
        : QUndoCommand(name), session_(session), change_(std::move(change)) {}

    void redo() override {
        // QUndoStack::push calls redo at once, when the edit is already in the work; so the first
        // call only clears the flag, and every later redo applies the change forwards.
        if (std::exchange(fresh_, false)) return;
        session_.applyChange(change_, true);
    }
    void undo() override { session_.applyChange(change_, false); }

private:
    Session& session_;
    WorkChange change_;
    bool fresh_ = true;
};

// A whole work in place of another: opening a package or restoring a
// recovered session. Undo brings back the work before, with what it had saved.
class ReplaceWorkCommand : public QUndoCommand {
public:
    ReplaceWorkCommand(Session& session, const QString& name, Session::Document before, Session::Document after)
        : QUndoCommand(name), session_(session), before_(std::move(before)), after_(std::move(after)) {}

    void redo() override { session_.replaceDocument(after_); }
    void undo() override { session_.replaceDocument(before_); }

private:
    Session& session_;
    Session::Document before_;
    Session::Document after_;
};

// Posting settings are kept whole, before and after, and set directly rather than through a
// WorkChange; no page signal is emitted, only the modified flag is updated.
class PostingInfoCommand : public QUndoCommand {
public:
    PostingInfoCommand(Session& session, PostingInfo before, PostingInfo after)
        : QUndoCommand(QStringLiteral("投稿情報の変更")),
          session_(session),
          before_(std::move(before)),
          after_(std::move(after)) {}

    void redo() override { set(after_); }
    void undo() override { set(before_); }

private:
    void set(const PostingInfo& info) {
        session_.work_.postingInfo = info;
        session_.updateModified();
    }

    Session& session_;
    PostingInfo before_;
    PostingInfo after_;
};

Session::Session(Prompter& prompter, ProjectPlaces places, QObject* parent)
    : QObject(parent), prompter_(prompter), places_(std::move(places)), input_(work_, tools_) {
    // Every push, undo and redo moves the stack's index, so workChanged fires on each step,
    // posting-info steps and whole-document replacements included.
    connect(&undo_, &QUndoStack::indexChanged, this, [this] { emit workChanged(); });
}

Session::~Session() {
    // The commands refer to the session: they go first, and quietly, since
    // the windows that observe the session may be gone already.
    undo_.blockSignals(true);
    // clear deletes the commands, whose references to this session would otherwise outlive its
    // members.
    undo_.clear();
}

void Session::record(const QString& name, bool withPages, const std::function<void()>& change) {
    // withPages is passed on to the capture; the commands that store, delete or fill pages pass
    // true.
    const WorkCapture before = WorkCapture::of(work_, withPages);
    change();
    push(name, before);
}

void Session::push(const QString& name, const WorkCapture& before) {
    WorkChange change = WorkChange::between(before, work_);
    // A change that left the work as it was gives neither an undo step nor any signal.
    if (change.empty()) return;
    announce(change);
    // Unnamed steps (mouse edits, entry edits, closed polygons) are named after what changed.
    const QString label = name.isEmpty() ? describeEntryEdit(change) : name;
    undo_.push(new WorkEditCommand(*this, label, std::move(change)));
}

void Session::applyChange(const WorkChange& change, bool forward) {
    change.apply(work_, forward);
    // An entry the region being edited refers to may be gone.
    input_.editRegion() = EditRegion{};
    announce(change);
}

void Session::announce(const WorkChange& change) {
    if (change.touchesPages()) emit pagesChanged();
    if (change.touchesImage()) emit pageImageChanged();
    if (change.touchesWorkingPage()) emit workingPageChanged();
    if (change.touchesCurrentPage()) emit currentPageChanged(work_.currentPage);
    followSelection(change);
    // Every change, forwards or back, ends by comparing the work with what was last saved.
    updateModified();
}

void Session::selectPage(int index) {
    // Indices outside 0 to pageCount-1 are ignored, with no step.
    if (index < 0 || index >= work_.pageCount) return;
    record(QStringLiteral("ページの選択"), false, [&] {
        ::loadPage(work_, index);
        // currentPage is 1-based: index 0 becomes page 1.
        work_.currentPage = index + 1;
    });
}

StoreResult Session::storePage() {
    StoreResult result = StoreResult::Empty;
    record(QStringLiteral("更新"), true, [&] {
        result = storeWorkingPage(work_);
        // An appended page is followed by an empty one to go on with.
        if (result == StoreResult::Appended) {
            resetWorkingPage(work_);
            // The page number goes up by one with the fresh page, e.g. from 4 to 5.
            ++work_.currentPage;
        }
    });
    return result;
}

void Session::newPage() {
    record(QStringLiteral("新規"), false, [&] {
        resetWorkingPage(work_);
        // Numbered one past the last stored page: with 3 pages stored the new one is page 4.
        // Nothing is stored, so the pages need no capture.
        work_.currentPage = work_.pageCount + 1;
    });
}

void Session::deletePage(int index) {
    if (index < 0 || index >= work_.pageCount) return;
    // The stored page list changes, so the capture includes the pages.
    record(QStringLiteral("削除"), true, [&] { ::deletePage(work_, index); });
}

void Session::clearPage() {
    record(QStringLiteral("クリア"), false, [&] { resetWorkingPage(work_); });
}

void Session::loadPageImage(const QString& path, bool asNewPage) {
    // A working page with no picture yet always starts a new page, so only a page that already
    // shows one has it replaced.
    const bool newPage = asNewPage || work_.workingPage.imagePath.isEmpty();
    record(newPage ? QStringLiteral("画像の読み込み") : QStringLiteral("画像の差し替え"), false, [&] {
        if (newPage) {
            resetWorkingPage(work_);
            work_.currentPage = work_.pageCount + 1;
        }
        work_.workingPage.imagePath = path;
    });
}

void Session::encloseWholeImage(DrawingSurface& surface) {
    record(QStringLiteral("全て囲む"), false, [&] { input_.runEncloseWholeImage(surface); });
}

void Session::canvasMouse(MouseAction action, int button, int shift, DrawingSurface& surface, float x, float y) {
    // Selection grips have first claim; when editSelection takes the event the region tools never
    // see it.
    if (editSelection(action, button, surface, {roundHalfEven(x), roundHalfEven(y)})) return;
    // A drag is one step: what changed from the press to the release.
    if (!mouseEdit_) mouseEdit_ = WorkCapture::of(work_, false);
    const ToolState toolsBefore = tools_;
    input_.RouteCanvasMouse(action, button, shift, surface, x, y);
    // The region input may switch tools itself, e.g. when a shape is done; windows hear of it
    // here.
    if (tools_.toolMode != toolsBefore.toolMode || tools_.toolSubCode != toolsBefore.toolSubCode)
        emit toolChanged();
    // A press, or a move with a button held, only extends the open step; a release or a bare move
    // ends it and pushes the difference from the capture taken at the first event. An empty
    // difference is dropped by push.
    if (action == MouseAction::Down) return;
    if (action == MouseAction::Move && button != ButtonNone) return;
    push(QString(), std::exchange(mouseEdit_, std::nullopt).value());
}

void Session::setTool(int mode, int subCode) {
    if (tools_.toolMode == mode && tools_.toolSubCode == subCode) return;
    tools_.toolMode = mode;
    tools_.toolSubCode = subCode;
    emit toolChanged();
}

void Session::startBannerCapture() { setTool(8, RegionInput::BannerSubCode); }

// Not an undo step: only the number changes, and the windows are told.
void Session::setCurrentPage(int number) {
    if (work_.currentPage == number) return;
    work_.currentPage = number;
    emit currentPageChanged(number);
}

bool Session::editEntries(const std::function<bool()>& edit) {
    const WorkCapture before = WorkCapture::of(work_, false);
    const bool changed = edit();
    // Pushed whatever `edit` answers; an edit that changed nothing leaves no step, since push
    // drops empty changes.
    push(QString(), before);
    return changed;
}

bool Session::addPanels(const PanelOutlines& outlines) {
    // No outlines: no step, and false.
    if (outlines.empty()) return false;
    WorkingPage& page = work_.workingPage;
    record(QStringLiteral("コマの追加"), false,
           [&] { appendPanelRegions(page.directions, page.directionCount, outlines); });
    return true;
}

std::vector<PageToFill> Session::pagesToFill() const { return ::pagesToFill(work_, workingPageUnstored()); }

int Session::addPanelsToPages(const std::vector<PageToFill>& found) {
    int filled = 0;
    // Taken before record runs, so fillPages is told how the working page stood before any page
    // was filled.
    const bool unstored = workingPageUnstored();
    record(QStringLiteral("すべてのページで検出"), true, [&] { filled = fillPages(work_, found, unstored); });
    return filled;
}

Session::Document Session::document() const { return {work_, savedPages_, savedPosting_}; }

void Session::replaceDocument(const Document& document) {
    // The stage size belongs to the running editor, not to the document: the current one, the
    // preview's while it runs, is kept over the one the document carries.
    const StageSize stage = stageSize();
    work_ = document.work;
    work_.stageWidth = stage.width;
    work_.stageHeight = stage.height;
    savedPages_ = document.savedPages;
    savedPosting_ = document.savedPosting;
    // The region being edited refers to entries of the work just replaced.
    input_.editRegion() = EditRegion{};
    emit pagesChanged();
    emit pageImageChanged();
    emit workingPageChanged();
    emit currentPageChanged(work_.currentPage);
    // The old selection indexed entries of the work just replaced.
    setSelection(-1);
    updateModified();
}

bool Session::open(const QString& path) {
    Work opened;
    // On failure nothing is pushed and the current work stays as it was.
    if (!openProject(opened, prompter_, path, places_)) return false;
    // The first page is the one to edit; an empty package leaves an empty work.
    opened.currentPage = 1;
    if (opened.pageCount > 0) ::loadPage(opened, 0);
    // The saved pages and posting are the opened ones, so the work starts unmodified.
    Document after{opened, opened.storedPages(), opened.postingInfo};
    // The current document becomes the step's before, so undo brings back the work with what it
    // had saved.
    undo_.push(new ReplaceWorkCommand(*this, QStringLiteral("開く"), document(), std::move(after)));
    return true;
}

void Session::restore(Work recovered) {
    Document after{std::move(recovered), {}, {}};
    // What was last saved is not known: everything counts as a change.
    after.savedPosting = after.work.postingInfo;
    undo_.push(new ReplaceWorkCommand(*this, QStringLiteral("作業の復元"), document(), std::move(after)));
}

bool Session::workingPageUnstored() const {
    const WorkingPage& page = work_.workingPage;
    // A page already in the list is unstored when its image, its entry count or any used entry
    // differs from the stored page; entries past directionCount are not compared.
    if (work_.currentPage >= 1 && work_.currentPage <= work_.pageCount) {
        const Page& stored = work_.pages[std::size_t(work_.currentPage - 1)];
        return page.imagePath != stored.imagePath || page.directionCount != stored.directionCount ||
               !std::equal(page.directions.begin(), page.directions.begin() + page.directionCount,
                           stored.directions.begin(), stored.directions.begin() + stored.directionCount);
    }
    // A page not yet in the list holds something once it has an image or
    // more than the starting entries.
    static const WorkingPage starting = [] {
        Work fresh;
        resetWorkingPage(fresh);
        return fresh.workingPage;
    }();
    // Built once, on the first call. Both tests must hold: a working page with no entries never
    // counts as unstored here.
    return page.directionCount > 0 && page != starting;
}

bool Session::askStoreBeforeSaving() {
    if (!workingPageUnstored()) return true;
    const auto answer = prompter_.message(
        QStringLiteral("作業ページ（%1 ページ）はまだ更新されていません。更新してから保存しますか？")
            .arg(work_.currentPage),
        Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
    // Cancel stops the save and No saves without storing; Yes stores first, and a NoTarget store
    // stops the save after saying why.
    if (answer == Prompter::Answer::Cancel) return false;
    if (answer == Prompter::Answer::Yes && storePage() == StoreResult::NoTarget) {
        prompter_.message(kNoTargetMessage, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return false;
    }
    return true;
}

bool Session::save(bool overwrite) {
    if (!askStoreBeforeSaving()) return false;
    // The saved state moves only when the package was written; a failed or refused save leaves the
    // work modified.
    if (!saveProject(work_, prompter_, overwrite, places_)) return false;
    markSaved();
    return true;
}

void Session::markSaved() {
    savedPages_ = work_.storedPages();
    savedPosting_ = work_.postingInfo;
    updateModified();
}

void Session::updateModified() {
    const bool modified =
        work_.postingInfo != savedPosting_ ||
        !std::equal(work_.pages.begin(), work_.pages.begin() + work_.pageCount, savedPages_.begin(), savedPages_.end());
    // The signal fires only when the flag flips.
    if (modified == modified_) return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

void Session::setPostingInfo(const PostingInfo& info) {
    // Equal settings give no step.
    if (info == work_.postingInfo) return;
    undo_.push(new PostingInfoCommand(*this, work_.postingInfo, info));
}

void Session::setPreviewRunning(bool running, StageSize stage) {
    // The stage is taken even when the running state does not change, so a resized work area
    // updates stageSize during a preview.
    previewStage_ = stage;
    if (previewRunning_ == running) return;
    previewRunning_ = running;
    emit previewRunningChanged(running);
}

StageSize Session::stageSize() const {
    if (previewRunning_) return previewStage_;
    return {work_.stageWidth, work_.stageHeight};
}

QString Session::documentName() const {
    if (work_.projectPath.isEmpty()) return QStringLiteral("無題");
    return QFileInfo(work_.projectPath).fileName();
}

// The selection ------------------------------------------------------------

void Session::selectEntry(int index) {
    // Only an editable region with points can be selected; any other index clears the selection.
    setSelection(editableRegion(work_.workingPage, index) ? index : -1);
}

void Session::setSelection(int index) {
    const Direction* region = editableRegion(work_.workingPage, index);
    // A copy of the region, not only its index, so followSelection can find it again after entries
    // move.
    selectedRegion_ = region ? *region : Direction{};
    const int selected = region ? index : -1;
    if (selected == selected_) return;
    selected_ = selected;
    emit selectionChanged(selected);
}

void Session::followSelection(const WorkChange& change) {
    if (selected_ < 0) return;
    // Another page, or another picture: the selection belonged to the page before.
    if (change.touchesImage() || change.touchesCurrentPage()) return setSelection(-1);
    const WorkingPage& page = work_.workingPage;
    const Direction* same = editableRegion(page, selected_);
    // Still at the same index and unchanged: nothing to follow.
    if (same && *same == selectedRegion_) return;
    // Otherwise the first entry equal to the remembered region takes the selection, e.g. after an
    // entry above it was deleted it is found one place up.
    for (int i = 0; i < usedDirectionCount(page); ++i)
        if (page.directions[std::size_t(i)] == selectedRegion_) return setSelection(i);
    // The region changed in place (its points were edited, or that edit undone).
    const bool samePlace = change.directionCountBefore == change.directionCountAfter && same;
    // With the entry count unchanged and an editable region still at the index, the selection
    // stays there and setSelection copies the new points; otherwise it clears.
    setSelection(samePlace ? selected_ : -1);
}

std::span<const Point> Session::selectedOutline() const {
    const Direction* region = editableRegion(work_.workingPage, selected_);
    return region ? pointsInUse(*region) : std::span<const Point>{};
}

OutlineGrip Session::selectedGripAt(Point p, double reach) const {
    return gripAt(selectedOutline(), p, reach);
}

bool Session::editingTool() const { return editsRegions(tools_); }

bool Session::editSelection(MouseAction action, int button, DrawingSurface& surface, Point p) {
    // During a drag every event belongs to it: a left-button move carries the grip, and any press
    // or release ends it. Only a left release keeps the result, since a press ends it as the right
    // button would.
    if (drag_) {
        if (action == MouseAction::Move && button == ButtonLeft) {
            drag_->moveTo(p);
            showDrag(surface);
        } else if (action == MouseAction::Up || action == MouseAction::Down) {
            endDrag(surface, action == MouseAction::Up ? button : ButtonRight, p);
        }
        return true;
    }
    // Outside a drag only a left press can start one; other events are swallowed while an editing
    // tool is chosen and passed to the tools otherwise.
    if (action != MouseAction::Down || button != ButtonLeft) return editingTool();
    // A shape being drawn keeps every click of its tool.
    if (!editingTool() && input_.entering()) return false;
    // The grip size is turned into image pixels, so grips keep their screen size at any zoom.
    const double reach = surface.PtoZ(GripReach);
    OutlineGrip grip = gripAt(selectedOutline(), p, reach);
    if (!editingTool()) {
        // Drawing tools leave the selection its vertex grips and start a new shape elsewhere.
        if (grip.kind != OutlineGrip::Kind::Vertex) {
            setSelection(-1);
            return false;
        }
    } else if (grip.kind == OutlineGrip::Kind::None) {
        // Another region is chosen, and its grip under the press taken at once.
        setSelection(regionToSelect(work_.workingPage, p, -1, reach));
        // A press on no region clears the selection and is still taken.
        if (selected_ < 0) return true;
        grip = gripAt(selectedOutline(), p, reach);
        dragCycles_ = false;
    } else {
        dragCycles_ = grip.kind == OutlineGrip::Kind::Body;
    }
    const std::span<const Point> held = selectedOutline();
    drag_.emplace(std::vector<Point>(held.begin(), held.end()), grip, p, tools_.toolMode == 29);
    // The index is kept apart from the selection, so endDrag writes back to the region the drag
    // started on.
    dragIndex_ = selected_;
    showDrag(surface);
    return true;
}

void Session::endDrag(DrawingSurface& surface, int button, Point p) {
    // The drag ends first, so showDrag and a second endDrag can no longer see it.
    const OutlineDrag drag = *std::exchange(drag_, std::nullopt);
    surface.erase();
    if (button != ButtonLeft) return;  // any other button puts the region back
    if (drag.changed()) {
        replaceRegion(dragIndex_, drag.outline(), QStringLiteral("領域の変更"));
    } else if (dragCycles_) {
        // An unmoved click inside the selected region passes the current index to regionToSelect,
        // which chooses the next region under the point.
        setSelection(regionToSelect(work_.workingPage, p, selected_, surface.PtoZ(GripReach)));
    }
}

void Session::showDrag(DrawingSurface& surface) {
    surface.erase();
    DrawSelectedOutline(surface, drag_->outline(), RedOutlineStyle);
}

bool Session::replaceRegion(int index, std::vector<Point> outline, const QString& name) {
    // Entries that are not editable regions, and empty outlines, are refused with no step.
    if (!editableRegion(work_.workingPage, index) || outline.empty()) return false;
    record(name, false, [&] {
        Direction& region = work_.workingPage.directions[std::size_t(index)];
        // The count is kept equal to the number of points stored.
        region.pointCount = static_cast<std::int32_t>(outline.size());
        region.points = std::move(outline);
        // The copy is updated too, so followSelection finds the edited region at its own index and
        // keeps it.
        if (index == selected_) selectedRegion_ = region;
    });
    return true;
}

bool Session::deleteSelected() {
    if (selected_ < 0) return false;
    const int index = selected_;
    // Cleared first, so followSelection has no selection to follow during the delete.
    setSelection(-1);
    record(QStringLiteral("領域の削除"), false, [&] { (void)deleteDirection(work_.workingPage, index); });
    return true;
}

bool Session::duplicateSelected() {
    if (selected_ < 0) return false;
    const int copy = selected_ + 1;
    const Direction region = selectedRegion_;
    record(QStringLiteral("領域の複製"), false,
           [&] { (void)insertDirection(work_.workingPage, region, copy); });
    // Selected after the step: inserting after the original leaves it at its index, so
    // followSelection kept the original until now.
    setSelection(copy);
    return true;
}

bool Session::nudgeSelected(int dx, int dy) {
    if (selected_ < 0) return false;
    // A nudge is a replacement of the whole outline, moved by dx and dy, under its own step name.
    return replaceRegion(selected_, movedOutline(selectedOutline(), dx, dy), QStringLiteral("領域の移動"));
}

bool Session::cancelDrawing(DrawingSurface& surface) {
    if (drag_) {
        // Ended as if by the right button, which puts the region back unchanged.
        endDrag(surface, ButtonRight, {});
        return true;
    }
    return input_.cancelEntry(surface);
}

bool Session::removeLastVertex(DrawingSurface& surface) { return input_.removeLastVertex(surface); }

bool Session::closePolygon(DrawingSurface& surface) {
    const WorkCapture before = WorkCapture::of(work_, false);
    if (!input_.closePolygon(surface)) return false;
    // The capture still open from the clicks of the double click is dropped, so the closed shape
    // is pushed once, from the capture taken here.
    mouseEdit_.reset();
    push(QString(), before);
    return true;
}
