// The question asked of a picture that looks like a printed chart.
export { ChartQuestionDialog, type ChartQuestionDialogProps } from "./ChartQuestionDialog";
