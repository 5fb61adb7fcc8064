export { FollowPhoneDialog } from "./FollowPhoneDialog";
export { PhoneLinkedButton } from "./PhoneLinkedButton";
export { SendToTestersDialog } from "./SendToTestersDialog";
export { shareManagerFor } from "./manager";
export { startShareTabSync } from "./tab-sync";
export { SHARE_TEXT_EN } from "./text.en";
