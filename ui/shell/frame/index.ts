// The chrome around the tabs and one view per tab; boot mounts it inside
// the application root.
export { AppChrome } from "./AppChrome";
export type { ScreenViews } from "./screen-views";
export { FRAME_TEXT_EN } from "./text.en";
import "./frame.css";
