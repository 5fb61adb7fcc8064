import type { ShareManagerProblem } from "./manager";

const OWN_TEXT: ReadonlySet<ShareManagerProblem> = new Set([
  "offline",
  "off",
  "signin",
  "cap",
  "tooLarge",
  "suspended",
]);

/** The text key a sharing problem is shown with; problems without a text of their own share one. */
export const shareProblemTextKey = (problem: ShareManagerProblem): string =>
  OWN_TEXT.has(problem) ? `share.problem.${problem}` : "share.problem.generic";
