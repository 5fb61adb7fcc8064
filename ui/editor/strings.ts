// The editor's English texts alone: the host's catalogue takes them at boot
// without loading the editor itself, which loads on first use.
export { EDITOR_STRINGS_EN } from "./component/strings";
