export { OverlayStore, createOverlayStore, MAX_TOASTS } from "./store";
export type {
  ToastInput,
  ToastRequest,
  ContextMenuEntry,
  ContextMenuInput,
  ContextMenuRequest,
  UnsavedItem,
  SaveChangesAnswer,
  CloseUnsavedAnswer,
  ChartOrPictureAnswer,
  ConfirmAnswer,
  ConfirmQuestion,
  DialogParams,
  DialogKind,
  DialogRequest,
  DialogRequestOf,
  OverlayState,
} from "./types";
export { DialogFrame, DialogFooterPortal, useDialogFooterSlot, type DialogFrameProps } from "./DialogFrame";
export { DialogHost, type DialogHostProps } from "./DialogHost";
export { dialogFor, type DialogTable, type DialogRender } from "./dialog-table";
export { ComingSoonDialog, type ComingSoonDialogProps } from "./ComingSoonDialog";
export { ConfirmDialog, type ConfirmDialogProps } from "./ConfirmDialog";
export { ToastHost, toastDuration, TOAST_MS, TOAST_WITH_ACTION_MS } from "./ToastHost";
export { LiveRegion } from "./LiveRegion";
export { TooltipLayer } from "./TooltipLayer";
export { createTooltipController, tooltipPlacement, type TooltipShown, type TooltipClock } from "./tooltip";
export { OverlayProvider, OverlayLayer, type OverlayProviderProps, type OverlayLayerProps } from "./OverlayLayer";
export { OverlayEnvironmentContext, useOverlayEnvironment, type OverlayEnvironment } from "./context";
export { focusableIn, trapTab } from "./focus";
export { OVERLAY_TEXT_EN } from "./text.en";
