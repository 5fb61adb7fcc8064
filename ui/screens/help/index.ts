export { versionLabel } from "./version-label";
export { AboutDialog } from "./AboutDialog";
export { HELP_TEXT_EN } from "./text.en";
