// The sharing dialogs, apart from the index: boot loads them when one is first opened.
export { FollowPhoneDialog } from "./FollowPhoneDialog";
export { SendToTestersDialog } from "./SendToTestersDialog";
