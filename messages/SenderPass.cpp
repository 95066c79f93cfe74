#include "messages/SenderPass.h"

#include "messages/ListAppender.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "messages/PassHost.h"
#include "messages/SendJournal.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace messages {
namespace {

using Send = SendJournal::Send;
using Unanswered = SendJournal::Unanswered;

// How long a send that got no answer is waited for while the message centre cannot say whether
// it went: its record is held back meanwhile. Then it is sent again, after the message left on
// the modem is deleted if that can still be done: someone who counts on the message going out
// is better served by a second copy than by none. A modem that still has not sent a message ten
// minutes after it was handed over (ten background passes) is stuck, not slow.
constexpr double kUnansweredWaitSeconds = 10 * 60;

// The list without the records at the given positions (ascending).
plat::Array without(const plat::Array& list, const std::vector<std::size_t>& positions) {
    if (positions.empty())
        return list;
    plat::Array out;
    out.reserve(list.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (next < positions.size() && positions[next] == i) {
            ++next;
            continue;
        }
        out.push_back(list[i]);
    }
    return out;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void announce(const plat::Value& record, const SenderPass::Options& options) {
    SenderPass::presentNotification(options.notificationBody ? options.notificationBody(record)
                                                             : SenderPass::sentToBody(record));
}

// Readies the sent history file for appends in place: one that cannot be read is set aside and
// a new one started; one in another layout is rewritten in the writer's. How it stands then is
// the base the journal keeps. Null, with the reason, when it cannot be written.
std::unique_ptr<ListAppender> prepareHistory(const QString& path, LoadedList& history,
                                             SendJournal::HistoryBase* base, QString* why) {
    if (history.outcome == LoadOutcome::Unreadable) {
        if (!ListFiles::setAside(path)) {
            *why = QStringLiteral("it cannot be read, nor set aside");
            return nullptr;
        }
        history = LoadedList{LoadOutcome::NoFile, plat::Array{}, QByteArray()};
    }
    // A link in the history's place is replaced by a file, as a rewrite always did: appends
    // are never made through one.
    std::optional<ListLayout> layout =
        QFileInfo(path).isSymLink() ? std::nullopt : ListLayout::of(history.bytes);
    if (!layout) {
        const QByteArray bytes = ListFiles::encode(*history.list);
        layout = ListLayout::of(bytes);
        if (!layout) {
            *why = QStringLiteral("the list files' writer lays lists out in an unknown way");
            return nullptr;
        }
        if (!plat::FileManager::writeAtomically(path, bytes)) {
            *why = QStringLiteral("it cannot be written");
            return nullptr;
        }
        history.bytes = bytes;
    }
    base->length = layout->insertAt();
    base->hash = SendJournal::hashOf(QByteArrayView(history.bytes).first(layout->insertAt()));
    base->opens = layout->opens();
    return std::make_unique<ListAppender>(path, *layout, history.bytes.size());
}

// Keeps a send that got no answer across passes (SendJournal::Unanswered).
bool keepUnanswered(const Send& send, const QString& reference) {
    std::vector<Unanswered> kept = SendJournal::unanswered();
    kept.push_back(Unanswered{send.id, reference, send.record, plat::Date::now().unixSeconds()});
    QString why;
    if (SendJournal::keepUnanswered(kept, &why))
        return true;
    plat::logError(QStringLiteral("message %1 got no answer and cannot be kept in the journal: "
                                  "%2; if it still goes, it goes twice")
                       .arg(send.id, why));
    return false;
}

// What a pass that sends does between its loads and its rewrite of the pending list.
struct Sending {
    const QString& historyPath;
    const SenderPass::Options& options;
    PassResult& result;
    std::vector<std::size_t> sentPositions;
    bool journalBegun = false;
    bool historyInOrder = true;

    void run(const plat::Array& pending, const QByteArray& pendingBytes, LoadedList& history,
             const std::vector<std::size_t>& due) {
        QString why;
        SendJournal::Pass journal;
        auto appender = prepareHistory(historyPath, history, &journal.history, &why);
        if (!appender) {
            keepAll(pending, due, QStringLiteral("the sent history %1: %2").arg(historyPath, why));
            return;
        }
        journal.pendingHash = SendJournal::hashOf(pendingBytes);
        for (std::size_t position : due)
            journal.sends.push_back(Send{plat::MessageCenter::newMessageId(), position,
                                         ListLayout::recordBytes(pending[position]),
                                         SendJournal::Outcome::InFlight, QString()});
        if (!SendJournal::begin(journal, &why)) {
            keepAll(pending, due,
                    QStringLiteral("the journal of sends cannot be written: %1").arg(why));
            return;
        }
        journalBegun = true;
        for (const Send& send : journal.sends)
            sendOne(pending[send.position], send, *appender, *history.list);
        if (!appender->flush(&why)) {
            historyInOrder = false;
            plat::logError(
                QStringLiteral("the sent history %1 cannot be flushed: %2").arg(historyPath, why));
        }
    }

    // None of the due records can be sent: each is named in the log and stays pending.
    void keepAll(const plat::Array& pending, const std::vector<std::size_t>& due,
                 const QString& why) {
        for (std::size_t position : due)
            plat::logError(QStringLiteral("the message to %1 is not sent: %2; it stays pending")
                               .arg(recordString(pending[position], kNumber), why));
        result.kept += int(due.size());
    }

    void sendOne(const plat::Value& record, const Send& send, ListAppender& appender,
                 plat::Array& history) {
        const QString number = recordString(record, kNumber);
        QString why;
        if (!appender.append(send.record, &why)) {
            plat::logError(QStringLiteral("the message to %1 is not sent: the sent history %2 "
                                          "cannot be written: %3; it stays pending")
                               .arg(number, historyPath, why));
            SendJournal::note(send.id, SendJournal::Outcome::Failed);
            ++result.kept;
            return;
        }
        history.push_back(record);
        if (options.beforeSend)
            options.beforeSend(record);
        const plat::SendResult sent = plat::MessageCenter::sharedMessageCenter().send(
            send.id, number, recordString(record, kText), [&send](const QString& reference) {
                if (!reference.isEmpty())
                    SendJournal::noteReference(send.id, reference);
            });
        if (!sent.accepted) {
            history.pop_back();
            if (!appender.takeBackLast(&why)) {
                historyInOrder = false;
                plat::logError(QStringLiteral("the sent history %1 still holds the message to "
                                              "%2, which was not sent: %3")
                                   .arg(historyPath, number, why));
            }
            // Kept before the send is noted as failed, so that no crash lets it be sent again
            // blindly.
            const bool kept = sent.unanswered && !sent.reference.isEmpty() &&
                              keepUnanswered(send, sent.reference);
            SendJournal::note(send.id, SendJournal::Outcome::Failed);
            if (kept)
                plat::logError(QStringLiteral("the message to %1 got no answer: %2; it stays "
                                              "pending and is not sent again until the message "
                                              "centre says whether it went")
                                   .arg(number, sent.reason));
            else
                plat::logError(QStringLiteral("the message to %1 is not sent: %2; it stays "
                                              "pending and is tried again at the next pass")
                                   .arg(number, sent.reason));
            ++result.kept;
            return;
        }
        SendJournal::note(send.id, SendJournal::Outcome::Accepted);
        announce(record, options);
        sentPositions.push_back(send.position);
        ++result.sent;
    }
};

// Which sends of a pass cut short went: those the journal notes as accepted, and those the
// message centre says went. One it cannot tell about that was handed over (it has a reference)
// may still go, as a send without answer may: it is held back like one (in unknown). One never
// handed over is sent again: a message twice is better than a message never.
std::vector<const Send*> sendsThatWent(const SendJournal::Pass& pass,
                                       std::vector<const Send*>* unannounced,
                                       std::vector<const Send*>* unknown) {
    std::vector<const Send*> gone;
    for (const Send& send : pass.sends) {
        if (send.outcome == SendJournal::Outcome::Accepted) {
            gone.push_back(&send);
            continue;
        }
        if (send.outcome == SendJournal::Outcome::Failed)
            continue;
        switch (plat::MessageCenter::sharedMessageCenter().stateOf(send.id, send.reference)) {
        case plat::SendState::Gone:
            gone.push_back(&send);
            unannounced->push_back(&send);
            break;
        case plat::SendState::NotGone:
            // A send the ended program started may still be under way in the back end: what it
            // left there must not go beside the message sent again.
            if (!send.reference.isEmpty() &&
                !plat::MessageCenter::sharedMessageCenter().discard(send.reference))
                plat::logError(QStringLiteral("message %1 did not go, but what was handed over "
                                              "cannot be taken back; if it still goes, it goes "
                                              "twice")
                                   .arg(send.id));
            break;
        case plat::SendState::Unknown:
            if (!send.reference.isEmpty()) {
                if (std::ranges::any_of(SendJournal::unanswered(),
                                        [&send](const Unanswered& u) { return u.id == send.id; }))
                    break; // kept already: it waits for word of it (settleUnanswered)
                plat::logError(QStringLiteral("the message centre cannot tell whether message %1 "
                                              "went before the program ended; it is not sent "
                                              "again until it can, or for %2 minutes")
                                   .arg(send.id)
                                   .arg(kUnansweredWaitSeconds / 60));
                unknown->push_back(&send);
                break;
            }
            plat::logError(QStringLiteral("the message centre cannot tell whether message %1 "
                                          "went before the program ended; it is sent again")
                               .arg(send.id));
            break;
        }
    }
    return gone;
}

bool appendUnlessThere(const QString& path, const std::vector<plat::Value>& goneRecords);

// The sent history as the pass would have left it: its base, then the records that went.
bool settleHistory(const QString& path, const SendJournal::Pass& pass,
                   const std::vector<const Send*>& gone,
                   const std::vector<plat::Value>& goneRecords) {
    const QByteArray bytes = fileBytes(path);
    const SendJournal::HistoryBase& base = pass.history;
    if (base.length >= 0 && bytes.size() >= base.length &&
        SendJournal::hashOf(QByteArrayView(bytes).first(base.length)) == base.hash) {
        std::vector<QByteArray> records;
        for (const Send* send : gone)
            records.push_back(send->record);
        const QByteArray settled =
            ListLayout::assemble(bytes.left(base.length), base.opens, records);
        return settled == bytes || plat::FileManager::writeAtomically(path, settled);
    }
    return appendUnlessThere(path, goneRecords);
}

// The records at the end of the sent history, unless they stand there already.
bool appendUnlessThere(const QString& path, const std::vector<plat::Value>& goneRecords) {
    LoadedList history = ListFiles::loadWithBytes(path);
    if (history.outcome == LoadOutcome::Unreadable) {
        if (!ListFiles::setAside(path))
            return false;
        history.list = plat::Array{};
    }
    plat::Array& list = *history.list;
    if (goneRecords.empty() ||
        (list.size() >= goneRecords.size() &&
         std::equal(goneRecords.begin(), goneRecords.end(), list.end() - goneRecords.size())))
        return true;
    list.insert(list.end(), goneRecords.begin(), goneRecords.end());
    return ListFiles::rewrite(path, list);
}

// The pending list without what went, unless the pass rewrote it already.
bool settlePending(const QString& path, const SendJournal::Pass& pass,
                   const std::vector<const Send*>& gone,
                   const std::vector<plat::Value>& goneRecords) {
    LoadedList pending = ListFiles::loadWithBytes(path);
    if (pending.outcome != LoadOutcome::Loaded ||
        SendJournal::hashOf(pending.bytes) != pass.pendingHash)
        return true; // the pass's own rewrite got there
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < gone.size(); ++i) {
        const std::size_t at = gone[i]->position;
        if (at < pending.list->size() && (*pending.list)[at] == goneRecords[i])
            positions.push_back(at);
        else
            plat::logError(QStringLiteral("message %1 went, but the pending list does not hold it "
                                          "where it stood")
                               .arg(gone[i]->id));
    }
    if (positions.empty())
        return true;
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return ListFiles::rewrite(path, without(*pending.list, positions));
}

// The pending list without one record equal to each of records, wherever it stands now.
bool removeFromPending(const QString& path, const std::vector<plat::Value>& records) {
    LoadedList pending = ListFiles::loadWithBytes(path);
    if (pending.outcome == LoadOutcome::Unreadable)
        return false;
    plat::Array& list = *pending.list;
    bool changed = false;
    for (const plat::Value& record : records) {
        const auto at = std::find(list.begin(), list.end(), record);
        if (at != list.end()) {
            list.erase(at);
            changed = true;
        }
    }
    return !changed || ListFiles::rewrite(path, list);
}

// The sends that got no answer at earlier passes, asked after again. One that went stands once
// at the end of the history, leaves the pending list and is announced; one that did not is
// taken off the modem and so sent again at this pass; one the centre cannot tell about yet holds
// its record back, until kUnansweredWaitSeconds have passed. The records held back, as
// ListLayout lays them out.
std::vector<QByteArray> settleUnanswered(const QString& pendingPath, const QString& historyPath,
                                         const SenderPass::Options& options) {
    const std::vector<Unanswered> kept = SendJournal::unanswered();
    if (kept.empty())
        return {};
    plat::MessageCenter& center = plat::MessageCenter::sharedMessageCenter();
    const double now = plat::Date::now().unixSeconds();
    std::vector<Unanswered> still;
    std::vector<plat::Value> went;
    for (const Unanswered& send : kept) {
        const std::optional<plat::Value> record = ListLayout::recordFrom(send.record);
        const QString number = record ? recordString(*record, kNumber) : send.id;
        switch (center.stateOf(send.id, send.reference)) {
        case plat::SendState::Gone:
            if (record)
                went.push_back(*record);
            break;
        case plat::SendState::NotGone:
            if (center.discard(send.reference)) {
                plat::logLine(QStringLiteral("the message to %1 that got no answer did not go; it "
                                             "is sent again")
                                  .arg(number));
                break;
            }
            plat::logError(
                QStringLiteral("the message to %1 did not go, but it cannot be taken off "
                               "the modem yet; it stays pending and is not sent again "
                               "at this pass")
                    .arg(number));
            still.push_back(send);
            break;
        case plat::SendState::Unknown:
            // Measured both ways: a clock set back far does not hold a message back for long.
            if (std::abs(now - send.since) < kUnansweredWaitSeconds) {
                plat::logError(QStringLiteral("the message to %1 is not sent again: its send got "
                                              "no answer and the message centre cannot say yet "
                                              "whether it went; it stays pending")
                                   .arg(number));
                still.push_back(send);
                break;
            }
            center.discard(send.reference);
            plat::logError(QStringLiteral("the message to %1 got no answer and the message centre "
                                          "could not say within %2 minutes whether it went; it "
                                          "is sent again")
                               .arg(number)
                               .arg(kUnansweredWaitSeconds / 60));
            break;
        }
    }
    std::vector<QByteArray> heldBack;
    auto holdBack = [&heldBack](const std::vector<Unanswered>& sends) {
        for (const Unanswered& send : sends)
            heldBack.push_back(send.record);
        return heldBack;
    };
    if (!went.empty() &&
        !(appendUnlessThere(historyPath, went) && removeFromPending(pendingPath, went))) {
        plat::logError(QStringLiteral("messages that went after their send got no answer cannot "
                                      "be moved to the sent history yet; they stay pending"));
        return holdBack(kept);
    }
    QString why;
    if (still.size() != kept.size() && !SendJournal::keepUnanswered(still, &why)) {
        plat::logError(QStringLiteral("the sends that got no answer cannot be noted as settled: "
                                      "%1; none of them is sent again at this pass")
                           .arg(why));
        return holdBack(kept);
    }
    for (const plat::Value& record : went)
        announce(record, options);
    return holdBack(still);
}

// Forgets the sends that got no answer whose outcome the recovery settled, and keeps as such
// the handed-over ones whose outcome it could not learn (waited for from now on: the journal
// holds no hand-over time).
bool reconcileUnanswered(const std::vector<const Send*>& settled,
                         const std::vector<const Send*>& unknown, QString* why) {
    std::vector<Unanswered> kept = SendJournal::unanswered();
    const auto before = kept.size();
    std::erase_if(kept, [&settled](const Unanswered& u) {
        return std::any_of(settled.begin(), settled.end(),
                           [&u](const Send* send) { return send->id == u.id; });
    });
    if (kept.size() == before && unknown.empty())
        return true;
    const double now = plat::Date::now().unixSeconds();
    for (const Send* send : unknown)
        kept.push_back(Unanswered{send->id, send->reference, send->record, now});
    return SendJournal::keepUnanswered(kept, why);
}

} // namespace

bool SenderPass::isDue(const plat::Value& record, const plat::Date& now) {
    return messages::isDue(record, now);
}

void SenderPass::presentNotification(const QString& body) {
    if (PassHost* host = passHost())
        host->presentNotification(body);
}

QString SenderPass::sentToBody(const plat::Value& record) {
    return plat::format("%@ %@", plat::localized("A SMS is sent to:"),
                        recordString(record, kNumber));
}

bool SenderPass::recover(const QString& pendingPath, const QString& historyPath) {
    return recover(pendingPath, historyPath, Options{});
}

bool SenderPass::recover(const QString& pendingPath, const QString& historyPath,
                         const Options& options) {
    std::lock_guard guard(ListFiles::lock());
    const std::optional<SendJournal::Pass> pass = SendJournal::read();
    QString why;
    if (!pass || pass->sends.empty())
        return !pass || SendJournal::clear(&why);

    std::vector<const Send*> unannounced;
    std::vector<const Send*> unknown;
    const std::vector<const Send*> gone = sendsThatWent(*pass, &unannounced, &unknown);
    std::vector<plat::Value> goneRecords;
    for (const Send* send : gone) {
        std::optional<plat::Value> record = ListLayout::recordFrom(send->record);
        goneRecords.push_back(record ? std::move(*record) : plat::Value());
    }
    const bool historySettled = settleHistory(historyPath, *pass, gone, goneRecords);
    const bool pendingSettled = settlePending(pendingPath, *pass, gone, goneRecords);
    if (!historySettled || !pendingSettled || !reconcileUnanswered(gone, unknown, &why) ||
        !SendJournal::clear(&why)) {
        plat::logError(QStringLiteral("the sends of a pass cut short cannot be settled yet%1; no "
                                      "message is sent until they are")
                           .arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return false;
    }
    for (const Send* send : unannounced)
        if (std::optional<plat::Value> record = ListLayout::recordFrom(send->record))
            announce(*record, options);
    plat::logLine(QStringLiteral("a pass cut short was settled: %1 of its %2 messages had gone, "
                                 "the others stay pending")
                      .arg(gone.size())
                      .arg(pass->sends.size()));
    return true;
}

PassResult SenderPass::run(const QString& pendingPath, const QString& historyPath) {
    return run(pendingPath, historyPath, Options{});
}

PassResult SenderPass::run(const QString& pendingPath, const QString& historyPath,
                           const Options& options) {
    std::lock_guard guard(ListFiles::lock());
    PassResult result;
    const bool settled = recover(pendingPath, historyPath, options);
    std::vector<QByteArray> heldBack;
    if (settled)
        heldBack = settleUnanswered(pendingPath, historyPath, options);

    LoadedList pendingFile = ListFiles::loadWithBytes(pendingPath);
    std::optional<plat::Array>& pending = pendingFile.list;
    plat::NSLog("savearray=%@", pending);
    LoadedList historyFile = ListFiles::loadWithBytes(historyPath);

    Sending sending{historyPath, options, result, {}, false, true};
    if (pending) {
        result.pendingLoaded = true;
        std::vector<std::size_t> due;
        for (std::size_t i = 0; i < pending->size(); ++i) {
            if (!isDue((*pending)[i], plat::Date::now()))
                continue;
            if (!heldBack.empty()) {
                const auto held = std::find(heldBack.begin(), heldBack.end(),
                                            ListLayout::recordBytes((*pending)[i]));
                if (held != heldBack.end()) {
                    heldBack.erase(held); // waits for word of its send (logged)
                    ++result.kept;
                    continue;
                }
            }
            due.push_back(i);
        }
        if (!due.empty() && !settled)
            sending.keepAll(*pending, due,
                            QStringLiteral("the sends of a pass cut short are not settled yet"));
        else if (!due.empty())
            sending.run(*pending, pendingFile.bytes, historyFile, due);
        *pending = without(*pending, sending.sentPositions);
        // Also when nothing was due: this rewrite makes the file when there was none.
        result.pendingWritten = ListFiles::rewrite(pendingPath, *pending);
        QString why;
        if (sending.journalBegun && result.pendingWritten && sending.historyInOrder &&
            !SendJournal::clear(&why))
            plat::logError(QStringLiteral("the journal of sends cannot be emptied: %1").arg(why));
    }

    plat::Array indexList; // the positions sent, as the 32-bit integers the log shows
    indexList.reserve(sending.sentPositions.size());
    for (std::size_t position : sending.sentPositions)
        indexList.emplace_back(static_cast<int>(position));
    plat::NSLog("%f", passHost() ? passHost()->backgroundTimeRemaining() : 0.0);
    plat::NSLog(options.commitFormat, pending, historyFile.list, indexList);
    return result;
}

} // namespace messages
