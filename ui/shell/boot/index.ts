// Boot: builds the long-lived objects, wires the screens' dialogs, tables
// and start-up into them, and mounts the application root.
export { bootApp, type BootOptions, type Booted } from "./boot-app";
export { AppRoot, type AppRootProps } from "./AppRoot";
export { SHELL_TABLE_EN } from "./shell-table";
