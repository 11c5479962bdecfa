#pragma once

#include "FileWriter.h"
#include "StateJournal.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace frontsim {

class Broker;

// The state that survives a restart, as a small text file: the trading day, the numbers handed out, the market's
// settlement prices, every account (password hash, first-login flag, confirmation, funds, bank balances, holdings
// with the day's flows), the day's orders, trades and transfers, and the recent statements. Between two saves every
// change goes to the journal beside it (the state file's name with ".journal"), flushed before the answer that tells
// of it leaves, so that nothing a client was told of is lost whatever happens to the process. A save writes a
// temporary file and renames it over the old one, then empties the journal; the state file names the last journal
// entry it holds, so a crash between the two replays nothing twice.
class StateStore {
public:
    explicit StateStore(std::string path, FileWriter& writer = FileWriter::Disk());

    const std::string& Path() const { return m_path; }

    // Under the broker's lock. journalSequence: the last journal entry the text holds.
    static std::string Serialize(const Broker& broker, std::uint64_t journalSequence = 0);
    // Over a broker built from the config; false, with the line at fault, for a text that is not a state file.
    static bool Apply(Broker& broker, std::string_view text, std::string& error,
                      std::uint64_t* journalSequence = nullptr);
    // The journal's entries after folded, in order; a torn last line and an entry without its commit line are what a
    // crash leaves and are passed over, anything else that does not read refuses the whole. sequence: the last entry;
    // committed: the bytes up to the end of its commit line.
    static bool Replay(Broker& broker, std::string_view journal, std::uint64_t folded, std::uint64_t& sequence,
                       std::string& error, std::size_t* committed = nullptr);
    // Under the broker's lock: the journal lines of what changed since the last call, empty when nothing did.
    static std::string TakeChanges(Broker& broker);

    // The state file (a missing one is a fresh start), then the journal; then the journal is opened for what comes.
    // False, with a message, for a state that cannot be read or a place where it cannot be kept.
    bool Load(Broker& broker, std::string& error);
    // Under the broker's lock: what changed goes to the journal, on the disk once Flush has run; while the state is
    // not kept, a save instead. False when what changed could be kept neither way: it is in memory only.
    bool Record(Broker& broker, std::string& error);
    // From any thread: every change recorded so far on the disk. A failure leaves the state not kept.
    bool Flush(std::string& error);
    // Under the broker's lock: the whole state to the file, and the journal emptied; the state is kept again.
    bool Save(Broker& broker, std::string& error);
    // From any thread: whether the files hold every change so far, or will once the journal is flushed. False from
    // a write that failed until a save succeeds.
    bool Kept() const { return !m_saveOwed; }
    // Under the broker's lock: whether the clock's next save is due. A save writes the whole state, a journal entry
    // only what changed: saving once the journal has grown as large as the state file keeps the saves' share of the
    // work bounded however large the day's state grows (and the journal to replay after a crash no larger than the
    // state). Also while the state is not kept.
    bool SaveDue() const;
    // Under the broker's lock: whether the journal holds anything a save would fold.
    bool JournalHoldsEntries() const { return m_journalBytes > 0; }

private:
    bool CheckFolder(std::string& error) const;
    bool Write(const std::string& text, std::string& error) const;

    std::string m_path;
    StateJournal m_journal;
    std::uint64_t m_sequence = 0;
    // Under the broker's lock: the size of the state file, and what the journal has taken since.
    std::size_t m_savedBytes = 0;
    std::size_t m_journalBytes = 0;
    FileWriter& m_writer;
    // A write failed: the journal alone no longer holds what the file lacks.
    std::atomic<bool> m_saveOwed{false};
};

} // namespace frontsim
