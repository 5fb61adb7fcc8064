// The update dialog, apart from the index: boot loads it when it is first opened.
export { UpdateDialog } from "./UpdateDialog";
