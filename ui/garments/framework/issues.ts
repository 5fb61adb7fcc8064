// Issues and the error that stops a draft. Every message comes from the
// garment wording: "issue." and the code, with {field}, {field2} … the labels
// of the issue's fields.
import type { GarmentWordingParams, GarmentWording } from "../wording";
import type { DraftIssue, DraftValidation } from "./types";

/** A refusal the maker can act on: a code, a ready message and the input fields to mark. */
export class DraftError extends Error {
  override readonly name = "DraftError";
  constructor(
    readonly code: string,
    message: string,
    readonly fields: readonly string[],
    readonly issues: readonly DraftIssue[] = [],
  ) {
    super(message);
  }
}

/** The label placeholders of an issue: `field` for the first field, `field2`, `field3` … for the others. */
export function fieldLabels(fields: readonly string[], wording: GarmentWording): Record<string, string> {
  const labels: Record<string, string> = {};
  fields.forEach((field, i) => {
    labels[i === 0 ? "field" : `field${i + 1}`] = wording.text(`field.${field}`);
  });
  return labels;
}

/** An issue with its message: "issue." + `messageCode` (the code unless said), filled with the labels and params. */
export function draftIssue(
  wording: GarmentWording,
  severity: DraftIssue["severity"],
  code: string,
  fields: readonly string[],
  params: GarmentWordingParams = {},
  messageCode = code,
): DraftIssue {
  const message = wording.text(`issue.${messageCode}`, { ...params, ...fieldLabels(fields, wording) });
  return { severity, code, fields: [...fields], params: { ...params }, message };
}

/** The error an issue stops a draft with, carrying every issue given. */
export function draftErrorOf(issue: DraftIssue, issues: readonly DraftIssue[] = [issue]): DraftError {
  return new DraftError(issue.code, issue.message, issue.fields, issues);
}

/** Throws the first error of a validation, with all its errors. */
export function throwFirstError(validation: DraftValidation): void {
  const [first] = validation.errors;
  if (first) throw draftErrorOf(first, validation.errors);
}
