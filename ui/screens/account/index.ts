export { AccountDialog } from "./AccountDialog";
export { ACCOUNT_TEXT_EN } from "./text.en";
