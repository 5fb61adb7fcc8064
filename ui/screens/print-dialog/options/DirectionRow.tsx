import { useId } from "react";
import type { ChartDocument } from "../../../document";
import {
  currentWorkIt,
  isSideCapable,
  setWorkIt,
  suggestedWorkIt,
  workItChoices,
  type WorkIt,
} from "../../../editor/panels/work-it";
import type { Translate } from "../../../shell/text";

export interface DirectionRowProps {
  readonly doc: ChartDocument;
  readonly t: Translate;
}

/** Whether the chart offers a direction here: a craft with a choice, on a chart that can be edited. */
export const offersDirection = (doc: ChartDocument): boolean =>
  !doc.readOnly && workItChoices(doc.pattern.craft).length > 0;

/**
 * The way the chart is worked, which its written rows follow: a choice is
 * an edit of the chart itself (one undo step), not a print setting. A chart
 * that can go side to side and has no direction yet asks for one.
 */
export function DirectionRow({ doc, t }: DirectionRowProps) {
  const id = useId();
  const chart = doc.pattern;
  const shown = isSideCapable(chart.craft) ? currentWorkIt(chart) : suggestedWorkIt(chart);
  return (
    <div className="vq-print-controls__row">
      <label htmlFor={id}>{t("print.direction")}</label>
      <select
        id={id}
        value={shown ?? ""}
        onChange={(e) => setWorkIt(doc, e.target.value as WorkIt, t("workIt.history.chose"))}
      >
        {shown === null ? (
          <option value="" disabled>
            {t("print.direction.choose")}
          </option>
        ) : null}
        {workItChoices(chart.craft).map((choice) => (
          <option key={choice} value={choice}>
            {t(`workIt.${choice}`)}
          </option>
        ))}
      </select>
    </div>
  );
}
