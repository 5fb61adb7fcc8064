// The buyer copies dialog and its wiring into the application.
export { BuyerCopiesDialog, type BuyerCopiesDialogProps } from "./BuyerCopiesDialog";
export { buyerCopiesDialogs } from "./wiring";
export { BUYER_COPIES_TEXT_EN } from "./text.en";
