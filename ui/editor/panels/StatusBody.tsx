import { useEditor } from "../view-kit/context";
import type { RowsStatus } from "./rows";
import { canWritePlainRows, writePlainRows } from "../chart/settings";
import { canEdit } from "../gateway/editability";
import { assertNever } from "../../base/never";

/** What the panels show in place of rows when there are none. */
export function StatusBody({ status }: { readonly status: RowsStatus }) {
  const { core } = useEditor();
  const t = core.t;
  const craft = core.pattern.craft;
  switch (status.kind) {
    case "ok":
      return null;
    case "noneForCraft":
      if (craft === "mosaicOverlay" || craft === "mosaicInset") {
        return (
          <div className="vqe-panel__status">
            <p>{t("instructions.status.mosaic")}</p>
            <p>{t("instructions.status.mosaicConventions")}</p>
          </div>
        );
      }
      return (
        <p className="vqe-panel__status">
          {t(craft === "diamondPainting" ? "instructions.status.diamondPainting" : "instructions.status.crossStitch")}
        </p>
      );
    case "notYet":
      return <p className="vqe-panel__status">{t("instructions.status.notYet")}</p>;
    case "shapingSoon":
      return <p className="vqe-panel__status">{t(`noStitch.reason.${status.reason}`)}</p>;
    case "empty":
      return (
        <div className="vqe-panel__status">
          <p>{t("instructions.status.empty")}</p>
          {canWritePlainRows(core) ? (
            <button type="button" disabled={!canEdit(core)} onClick={() => writePlainRows(core)}>
              {t("instructions.plainRows")}
            </button>
          ) : null}
        </div>
      );
    case "error":
      return (
        <p className="vqe-panel__status" role="alert">
          {t("instructions.status.error")}
        </p>
      );
    default:
      return assertNever(status, "rows status");
  }
}
