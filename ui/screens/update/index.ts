export {
  UpdateController,
  CHECK_INTERVAL_MS,
  FIRST_CHECK_DELAY_MS,
  type UpdateState,
  type UpdatePhase,
  type UpdateControllerOptions,
} from "./controller";
export { classifyUpdateFailure, type FailureCategory } from "./classify";
export { updateControllerFor } from "./controller-for";
export { UpdateBanner } from "./UpdateBanner";
export { UPDATE_TEXT_EN } from "./text.en";
