// The editor's English texts on their own: the shell merges them into its
// catalogue at start, long before a chart needs the editor itself.
export { EDITOR_STRINGS_EN } from "./component/strings";
