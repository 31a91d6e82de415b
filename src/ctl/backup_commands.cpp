// The backups made before every overwrite of the keyboard's configuration: listing them and
// writing one back.
#include "ctl/backup_note.h"
#include "ctl/ctl.h"
#include "ctl/json_output.h"

#include "profiles/backup_store.h"
#include "profiles/config_transfer.h"

#include <cstdio>
#include <ostream>

namespace qelvar::ctl {

// Remembers the path of the newest backup, or an empty path when there is none. It has to be
// constructed before the overwrite starts, or the backup made by the command would be noted as the
// old one and Print would stay silent.
BackupNote::BackupNote() {
    const std::optional<BackupEntry> newest = BackupStore::OfUser().Find("");
    before_ = newest ? newest->path : std::string();
}

// Looks up the newest backup again and compares its path with the noted one; a different path
// means a backup was added in between. Prints nothing when the paths are equal or no backup
// exists.
void BackupNote::Print(Context& ctx) const {
    const std::optional<BackupEntry> newest = BackupStore::OfUser().Find("");
    if (newest && newest->path != before_)
        *ctx.out << "The configuration it replaced is kept in " << Printable(newest->path) << "\n";
}

namespace {

int RunBackups(Context& ctx) {
    // Taken out first, so whatever is left in the arguments is unknown and refused.
    const bool json = TakeFlag(ctx.args, "--json");
    if (!ctx.args.empty())
        return UsageError(ctx, "backups takes only --json");
    const BackupStore store = BackupStore::OfUser();
    const std::vector<BackupEntry> entries = store.List();
    if (json) {
        // The ordered variant keeps the keys of each entry in the order they are written here.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& e : entries)
            list.push_back({{"name", e.name},
                            {"path", e.path},
                            {"time", e.TimeText()},
                            {"size", e.size},
                            {"trigger", e.trigger}});
        *ctx.out << DumpJson({{"folder", store.Folder()}, {"backups", list}}) << "\n";
        return kExitOk;
    }
    // Reached for the text form only: with --json an empty store still prints its folder and an
    // empty array.
    if (entries.empty()) {
        *ctx.out << "No backups in " << Printable(store.Folder()) << "\n";
        return kExitOk;
    }
    *ctx.out << "Backups in " << Printable(store.Folder()) << ", newest first:\n";
    for (const auto& e : entries) {
        // The usual row takes 32 characters (9 + 6 + 2 + 15) and the end mark; snprintf cuts a
        // longer trigger off at the buffer's end.
        char columns[64];
        std::snprintf(columns, sizeof columns, "%9llu bytes  %-15s",
                      static_cast<unsigned long long>(e.size),
                      e.trigger.empty() ? "-" : e.trigger.c_str());
        *ctx.out << "  " << e.TimeText() << "  " << columns << "  " << Printable(e.name) << "\n";
    }
    return kExitOk;
}

int RunRestore(Context& ctx) {
    if (ctx.args.size() > 1)
        return UsageError(ctx, "restore takes at most one backup name");
    const std::string name = ctx.args.empty() ? std::string() : ctx.args[0];
    // Looked up before connecting, so a wrong name fails without the keyboard being touched.
    const std::optional<BackupEntry> backup = BackupStore::OfUser().Find(name);
    if (!backup)
        return Fail(ctx, name.empty() ? "there is no backup to restore"
                                      : "no backup named " + name + " (see qelvarctl backups)");
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    // Must stand before RestoreBackup, which first backs up what the keyboard holds; note.Print
    // then names that new backup.
    const BackupNote note;
    // RestoreBackup may explain a failure itself through the prompts, which raises ctx.told; the
    // general message below is then left out.
    const int toldBefore = ctx.told;
    if (!RestoreBackup(*backup))
        return FailUnlessTold(ctx, toldBefore,
                              "write failed: " + backup->name + " did not reach the keyboard");
    *ctx.out << "Wrote the backup " << Printable(backup->name) << " (" << backup->TimeText()
             << ") back to the keyboard\n";
    note.Print(ctx);
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND("backups", "[--json]",
                   "Lists the backups of the keyboard's configuration, newest first: when each "
                   "was made, its size and what made it. A backup is made before every command "
                   "or window action that overwrites the keyboard's key maps and macros; the "
                   "newest 20 are kept.",
                   RunBackups);
QELVAR_CTL_COMMAND("restore", "[NAME]",
                   "Writes a backup (the newest unless NAME names one, as `backups` lists them) "
                   "back to the keyboard: its three profiles and its macros. What the keyboard "
                   "holds is itself backed up first.",
                   RunRestore);

} // namespace qelvar::ctl
