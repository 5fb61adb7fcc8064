export { PhoneLinkedButton } from "./PhoneLinkedButton";
export { shareManagerFor } from "./manager";
export { startShareTabSync } from "./tab-sync";
export { SHARE_TEXT_EN } from "./text.en";
