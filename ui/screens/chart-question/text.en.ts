// The chart-or-picture question's English texts.
export const CHART_QUESTION_TEXT_EN: Readonly<Record<string, string>> = {
  "chartPhoto.question.title": "What’s in this picture?",
  "chartPhoto.question.asChart": "A printed chart",
  "chartPhoto.question.asChartDesc": "Bring it in square by square, with its own key and colors.",
  "chartPhoto.question.asPicture": "A picture",
  "chartPhoto.question.asPictureDesc": "Make a new chart from it, the way you would from any photo.",
  "chartPhoto.question.looksLikeChart": "Looks like a chart",
  "chartPhoto.question.continue": "Continue",
};
