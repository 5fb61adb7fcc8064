export { createAppCommands, type AppCommandOptions } from "./table";
export { registerAppCommands, createYarnCommands, createPatternMakerCommands, createSharingCommands } from "./register";
export { chartRules, craftHasGauge, REASON } from "./rules";
export type { DrawPicture } from "./save-picture";
export { modeCoreOf } from "./mode-core";
export type { AppCommandHooks, AppCommandsCore, AppDocuments } from "./types";
export { APP_COMMAND_TEXT_EN } from "./text.en";
