// Boot: builds the long-lived objects, wires the screens' dialogs, tables
// and start-up into them, and mounts the application root.
export { bootApp, type BootOptions, type Booted } from "./boot-app";
export { mountApp } from "./mount";
export { SHELL_TABLE_EN } from "./shell-table";
