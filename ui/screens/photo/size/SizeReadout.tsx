import { ChartLimits, type Units } from "../../../document";
import { CM_PER_INCH, projectCraft, type ChartSizePlan, type PhotoProject } from "../../../photo";
import { useCore } from "../../../shell/core";
import { aboutText, formatLength, unitText } from "../../chart-size";
import { fabricTitleKey } from "./size";
import "./size-step.css";

/**
 * "Your chart": the columns and rows, the finished size with the yarn or
 * fabric and one cell's width, and the warning when the chart limits cut
 * the size asked for.
 */
export function SizeReadout({
  plan,
  project,
  units,
}: {
  readonly plan: ChartSizePlan;
  readonly project: PhotoProject;
  readonly units: Units;
}) {
  const { t } = useCore();
  const craft = projectCraft(project);
  const cellsPlural = t(`noun.cellsPlural.${craft}`);
  return (
    <div className="vq-photo__readout" data-chart-size={`${plan.cols}x${plan.rows}`}>
      <p>
        <strong>{t("photo.yourChart")}</strong>{" "}
        {t("newPattern.cells", { cols: plan.cols, rows: plan.rows, cellsPlural })}
      </p>
      <p className="vq-photo__note">{aboutText(t, project, plan, units, t(fabricTitleKey(project)))}</p>
      {plan.capped && (
        <p className="vq-photo__banner" role="alert">
          {t("photo.limit.max.body", {
            wantCols: plan.wantCols,
            wantRows: plan.wantRows,
            maxCols: ChartLimits.maxCols,
            maxRows: ChartLimits.maxRows,
            cols: plan.cols,
            rows: plan.rows,
            cellsPlural,
            cell: t(`noun.cell.${craft}`),
            size: formatLength(units === "metric" ? plan.cellWidthIn * CM_PER_INCH : plan.cellWidthIn),
            unit: unitText(t, units),
          })}
        </p>
      )}
    </div>
  );
}
