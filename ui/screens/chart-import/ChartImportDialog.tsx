import { useRef } from "react";
import { Icon, PrimaryButton } from "../../shell/components";
import { DialogFrame } from "../../shell/overlays";
import type { ChartImportReport } from "../../app/chart-import";
import type { Translate } from "../../shell/text";
import "./chart-import.css";

export interface ChartImportDialogProps {
  readonly report?: ChartImportReport;
  /** The text of a refused import. */
  readonly problem?: string;
  readonly t: Translate;
  readonly close: () => void;
}

function facts(report: ChartImportReport, t: Translate): string[] {
  const { cols, rows } = report;
  const out = [
    report.fabricCount !== undefined
      ? t("chartImport.done.size", { cols, rows, count: report.fabricCount })
      : t("chartImport.done.sizeBlocks", { cols, rows }),
    t("chartImport.done.colors", { n: report.colors }),
  ];
  if (report.unusedColorsDropped > 0) out.push(t("chartImport.done.dropped", { n: report.unusedColorsDropped }));
  if (report.outlineLines > 0) out.push(t("chartImport.done.outline", { n: report.outlineLines }));
  if (report.partStitchSquares > 0) out.push(t("chartImport.done.partStitches", { n: report.partStitchSquares }));
  if (report.notes) out.push(t("chartImport.done.notes"));
  if (!report.carriesCredits) out.push(t("chartImport.done.anonymous"));
  if (report.designer) out.push(t("chartImport.done.designer", { name: report.designer }));
  return out;
}

/**
 * What came across from another program's chart file, with every caution
 * in full; or why the file could not be used.
 */
export function ChartImportDialog({ report, problem, t, close }: ChartImportDialogProps) {
  const ok = useRef<HTMLButtonElement>(null);
  if (!report) {
    return (
      <DialogFrame
        role="alertdialog"
        title={t("chartImport.error.title")}
        onClose={close}
        closeLabel={t("action.close")}
        initialFocus={ok}
        dismissOnScrim
        footer={
          <PrimaryButton ref={ok} onClick={close}>
            {t("action.close")}
          </PrimaryButton>
        }
      >
        <p className="vq-chartimport__problem" role="alert">
          {problem ?? t("chartImport.error.unreadable")}
        </p>
      </DialogFrame>
    );
  }
  return (
    <DialogFrame
      title={t("chartImport.done.title")}
      size="md"
      onClose={close}
      closeLabel={t("action.close")}
      initialFocus={ok}
      dismissOnScrim
      footer={
        <PrimaryButton ref={ok} onClick={close}>
          {t("action.ok")}
        </PrimaryButton>
      }
    >
      <div className="vq-chartimport">
        <p>{t("chartImport.done.intro", { name: report.fileName })}</p>
        <ul className="vq-chartimport__facts">
          {facts(report, t).map((text) => (
            <li key={text}>{text}</li>
          ))}
        </ul>
        {report.cautions.length > 0 && (
          <section className="vq-chartimport__warning" aria-label={t("chartImport.cautions.title")}>
            <h3>
              <Icon name="triangle-alert" /> {t("chartImport.cautions.title")}
            </h3>
            <ul className="vq-chartimport__cautions">
              {report.cautions.map((c) => (
                <li key={c.key}>{t(`chartImport.caution.${c.key}`)}</li>
              ))}
            </ul>
          </section>
        )}
        <p className="vq-chartimport__honest">{t("chartImport.done.honest")}</p>
      </div>
    </DialogFrame>
  );
}
