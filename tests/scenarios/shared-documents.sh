#!/usr/bin/env bash
# Two containers whose Documents is one folder through a symbolic link hold the same lists: while
# an instance runs on the one, a launch on the other hands over to it and an automation run there
# is refused, so the due message in the shared lists goes out once.
#   shared-documents.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=first-instance.sh
source "$here/first-instance.sh"
program_check_begin
mkdir -p "$scratch/other"
cp -R "$here/due-message-in-background.container/." "$scratch/container/"
ln -s "$scratch/container/Documents" "$scratch/other/Documents"
chmod -R go-rwx "$scratch"
fail() {
    echo "shared-documents: $*"
    show_logs first second third
    exit 1
}
sends() { cat "$scratch"/*/Telephony/outbox.jsonl 2>/dev/null | wc -l; }

start_first_instance "$scratch/first.log"

expect_hand_over "$scratch/other" "the launch on the other container"
expect_sending_run_refused "$scratch/other" "an automation run on the other container"
echo "shared-documents: the other container's launches handed over or were refused; nothing sent twice"
