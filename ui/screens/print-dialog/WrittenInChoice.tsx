import { useId } from "react";
import type { Pattern } from "../../document";
import {
  ENGLISH_CHOICE,
  hasPrintTranslation,
  PRINT_LANGUAGES,
  printLanguageLabel,
  readPrintLanguageChoice,
  type PrintLanguageChoice,
} from "../../print";
import type { Translate } from "../../shell/text";

export interface WrittenInChoiceProps {
  /** The language the pages are printed in. */
  readonly value: PrintLanguageChoice;
  /** The chart's own instruction language, when this build cannot print in it. */
  readonly unavailable: PrintLanguageChoice | null;
  readonly onChange: (choice: PrintLanguageChoice) => void;
  readonly t: Translate;
}

/**
 * The language the dialog opens with: the chart's instruction language when
 * this build can print in it, else English, with the chart's language kept
 * as `unavailable` so the dialog can say why its pages are in English.
 */
export function openingLanguage(chart: Pick<Pattern, "extensions">): {
  readonly value: PrintLanguageChoice;
  readonly unavailable: PrintLanguageChoice | null;
} {
  const stored = readPrintLanguageChoice(chart);
  return hasPrintTranslation(stored.lang)
    ? { value: stored, unavailable: null }
    : { value: ENGLISH_CHOICE, unavailable: stored };
}

const SOME_MISSING = PRINT_LANGUAGES.some((l) => !l.available);

/**
 * The document's language: the seven print languages by native name, each
 * still in preview marked so. A language whose print texts are not in this
 * build is listed but cannot be chosen, and the note says why, so no page
 * is ever labelled with a language it is not written in.
 */
export function WrittenInChoice({ value, unavailable, onChange, t }: WrittenInChoiceProps) {
  const id = useId();
  return (
    <div className="vq-print-controls__language">
      <div className="vq-print-controls__row">
        <label htmlFor={id}>{t("print.writtenIn")}</label>
        <select
          id={id}
          value={value.lang}
          aria-describedby={unavailable || SOME_MISSING ? `${id}-note` : undefined}
          onChange={(e) => {
            const chosen = PRINT_LANGUAGES.find((l) => l.lang === e.target.value);
            if (chosen?.available) onChange({ lang: chosen.lang });
          }}
        >
          {PRINT_LANGUAGES.map((l) => (
            <option key={l.lang} value={l.lang} disabled={!l.available}>
              {l.preview ? t("print.writtenIn.preview", { name: l.nativeName }) : l.nativeName}
            </option>
          ))}
        </select>
      </div>
      {unavailable || SOME_MISSING ? (
        <p id={`${id}-note`} className="vq-print-controls__note">
          {[
            unavailable ? t("print.writtenIn.chartLanguage", { name: printLanguageLabel(unavailable) }) : "",
            SOME_MISSING ? t("print.writtenIn.missing") : "",
          ]
            .filter((s) => s !== "")
            .join(" ")}
        </p>
      ) : null}
    </div>
  );
}
