/**
 * The English texts of the documents manager's catalogue keys: the
 * interface merges them into its catalogue at start-up, as it does the
 * editor's. `{appName}` and `{fileExt}` are the catalogue's built-in values.
 */
import type { ReadOnlyReason } from "./types";

/** The catalogue key of the toast that says why a chart cannot be changed: its read-only reason in its own words. */
export function readOnlyToastKey(reason: ReadOnlyReason | null): string {
  return reason === null || reason === "newerVersion" ? "toast.readOnlyEdit" : `toast.readOnly.${reason}`;
}

export const DOCUMENTS_STRINGS_EN: Readonly<Record<string, string>> = {
  "documents.appName": "{appName}",
  "newChart.blankName": "Chart",
  "shell.duplicateName": "{name} copy",
  "toast.leaving":
    "{appName} is preparing to close. Cancel closing or finish the update before opening or creating another chart.",
  "toast.fileInformationSkipped": "Some information in this file couldn’t be read, so it was left out.",
  "toast.readOnlyEdit": "This chart is read-only. Update to edit it.",
  "toast.readOnly.incompleteFile":
    "Some information in this chart couldn’t be read, so it is view-only to keep the original file safe.",
  "toast.readOnly.openElsewhere":
    "This chart is open in another {appName} window. Make changes there, or close it there to edit it here.",
  "toast.readOnly.lockUnavailable":
    "{appName} can't tell whether this chart is open in another window, so it is view-only for now.",
  "toast.leaseFreed": "“{name}” is no longer open in another {appName} window. You can edit it here now.",
  "toast.savedNow": "Saved",
  "toast.savedAs": "Saved as {name}",
  "toast.show": "Show",
  "toast.saveAsOpenInTab": "“{name}” is open in another tab. Close that tab first, or choose a different name.",
  "toast.saveAsOpenElsewhere":
    "“{name}” is open in another {appName} window, so it can't be replaced from here. Choose a different name.",
  "toast.trackingLocked": "Track progress is on — leave it to edit",
  "tabs.newPattern": "New pattern",
  "tabs.newPattern.step": "New pattern · {step}",
  "tabs.newPattern.already": "You're already on New pattern. Pick what you're making.",
  "shell.openDialog.title": "Open a chart",
  "shell.openDialog.chartsAndImports": "{appName} charts and chart files",
  "shell.openDialog.allFiles": "All files",
  "shell.chartsFilter": "{appName} charts",
  "shell.saveAsDialog.title": "Save a copy as",
  "shell.saveDialog.title": "Save this chart",
  "folder.pick.title": "Choose where to keep your patterns",
  "folder.chosen": "Saving to {folder} from now on.",
  "folder.stillBlocked":
    "{appName} still can't write there. Try another folder — one inside your home folder usually works.",
  "folder.blocked.gone": "{folder} isn't there any more. Pick a folder and I'll keep your patterns there.",
  "folder.blocked.noPermission":
    "{appName} isn't allowed to write to {folder}. Pick a folder and I'll keep your patterns there.",
  "folder.blocked.safe": "Nothing is lost — this pattern is still open, and a recovery copy is kept until it's saved.",
  "save.failed": "Not saved",
  "save.recovered": "Saved again",
  "shell.rename.exists": "There's already a chart called “{name}” in that folder.",
  "error.noPermission": "This folder won't let {appName} save here.",
  "error.unexpected": "Something went wrong on our side. Your chart is safe.",
  "error.notChart":
    "{appName} can't open .{ext} files. It opens {appName} charts, and pictures can be turned into charts.",
  "shell.error.newerCraft": "This pattern was made with a newer version of {appName}. Update to open it.",
  "shell.error.openMissing": "We can't find “{name}”. It may have moved, or it's on a drive that isn't plugged in.",
  "shell.error.openNoPermission": "{appName} isn't allowed to open “{name}”. Choose it again with File → Open.",
  "error.openDamaged.title": "We couldn't open “{name}”.",
  "error.openDamaged.body": "The file may be damaged.",
  "error.openTooLarge.body": "It's bigger than {appName} can open safely: a chart may hold up to 256 MB of chart text.",
  "error.openGridTooLarge.body": "Its grid is bigger than the 2000 × 2000 charts {appName} opens.",
  "error.openPaletteTooLarge.body": "It has more colors than the 65,534 a {appName} chart can hold.",
  "error.openUnsupportedArchive.body":
    "It's packed as a kind of ZIP archive (ZIP64 or split) that {appName} doesn't read, so it isn't a {appName} chart file.",
  "error.diskFull": "Your computer is out of space, so we couldn't save. Your work is still here.",
  "error.locationGone":
    "We can't reach the folder where “{name}” is saved. Maybe a drive was unplugged? Your changes are kept safe in {appName}.",
  "error.noPermission.save": "{appName} can't save “{name}” in {folder}.",
  "error.nameTooLong":
    "The name “{name}” is too long for this computer to save. Your work is still here: save it under a shorter name.",
  "error.notAFile":
    "There's a folder where “{name}” was, so it can't be saved there. Your work is still here: save it somewhere else.",
  "error.noPermission.why.app":
    "{appName} itself wasn't allowed to write there. That's a problem on our side, not your folder's settings. Your changes are kept safe in {appName} until you save them somewhere else.",
  "error.noPermission.why.windows":
    "Windows refused permission to write in that folder. Your changes are kept safe in {appName} until you save them somewhere else.",
  "error.changedOutside": "“{name}” was changed outside {appName}.",
  "error.changedOutside.loadFailed":
    "The other version could not be opened. Your version is untouched; the file conflict still needs your choice.",
  "error.changedOutside.keepMine": "Keep mine",
  "error.changedOutside.loadOther": "Load the other version",
  "shell.banner.newerFormat": "This chart was made with a newer version of {appName}.",
  "banner.newerVersion.body": "You can look at it and print it. To edit it, update {appName}.",
  "shell.banner.incompleteFile":
    "Some information in this file couldn’t be read. You can view and print this chart, but saving is turned off to keep the original file safe.",
  "shell.banner.lockUnavailable":
    "{appName} can't tell whether this chart is open in another window right now, so it is view-only. It will check again when you come back to the app.",
  "shell.banner.openElsewhere":
    "This chart is open in another {appName} window. You can look at it here; make changes in the other window.",
  "history.recover": "Restored the recovered work",
  "history.revert": "Went back to the opened version",
  "history.rename": "Renamed chart to {name}",
  "dialog.saveChanges.title.changed": "Save changes to “{name}”?",
  "dialog.saveChanges.body.changed": "If you don't save, the changes you made since you last saved will be lost.",
  "dialog.saveChanges.title.new": "Save “{name}”?",
  "dialog.saveChanges.body.new": "It hasn't been saved yet. If you don't save, it will be gone.",
  "dialog.saveChanges.garment": "It's one file with {count, plural, one {# piece} other {# pieces}} in it.",
  "dialog.saveChanges.title.many": "Save {count} charts?",
  "dialog.saveChanges.body.many": "These charts have work that hasn't been saved. If you don't save, it will be lost.",
  "dialog.saveChanges.notSavedYet": "Not saved yet",
  "dialog.saveChanges.changesNotSaved": "Changes not saved",
  "dialog.saveChanges.piecesPrefix": "{count, plural, one {# piece} other {# pieces}} · ",
  "dialog.saveChanges.more": "{count, plural, one {and # more chart} other {and # more charts}}",
  "dialog.closeUnsaved.title": "Your latest changes to “{name}” couldn't be saved.",
};
