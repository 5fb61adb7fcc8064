import { useState } from "react";
import type { FilesGroup, StorageGroup } from "../../base/services/types";
import { buyerCopyLogCsv, deleteBuyerCopyLog, readBuyerCopyLog, type BuyerMarkPlacement } from "../../seller";
import { Button, Disclosure } from "../../shell/components";
import type { Translate } from "../../shell/text";
import { PLACEMENTS } from "./placement";

export interface LogOptionsProps {
  readonly advanced: boolean;
  readonly placement: BuyerMarkPlacement;
  readonly onPlacement: (placement: BuyerMarkPlacement) => void;
  /** The entries in the copies log; null until read. */
  readonly logCount: number | null;
  readonly onLogCount: (count: number) => void;
  readonly files: Pick<FilesGroup, "pickExportLocation" | "writeExport">;
  readonly storage: Pick<StorageGroup, "readText" | "remove">;
  readonly onFailed: () => void;
  readonly showToast: (message: string) => void;
  readonly disabled: boolean;
  readonly t: Translate;
}

/** The closed "More options": every placement in the advanced mode, what the mark is, and the copies log. */
export function LogOptions(props: LogOptionsProps) {
  const { t, logCount, disabled } = props;
  const [asking, setAsking] = useState(false);
  const empty = !logCount;

  const exportLog = async () => {
    try {
      const path = await props.files.pickExportLocation({
        kind: "csv",
        title: t("buyers.log.exportTitle"),
        suggestedName: "buyer-copies.csv",
        filterName: t("buyers.log.filter"),
      });
      if (!path) return;
      const csv = buyerCopyLogCsv(await readBuyerCopyLog(props.storage), {
        title: t("buyers.log.h.title"),
        name: t("buyers.log.h.name"),
        order: t("buyers.log.h.order"),
        madeOn: t("buyers.log.h.madeOn"),
        copyId: t("buyers.log.h.copyId"),
        file: t("buyers.log.h.file"),
      });
      await props.files.writeExport(path, new TextEncoder().encode(csv));
    } catch {
      props.onFailed();
    }
  };

  const deleteLog = async () => {
    setAsking(false);
    await deleteBuyerCopyLog(props.storage);
    props.onLogCount(0);
    props.showToast(t("buyers.log.deleted"));
  };

  return (
    <Disclosure title={t("buyers.more")}>
      {props.advanced ? (
        <label className="vq-buyers__choice">
          {t("buyers.placement")}
          <select
            value={props.placement}
            disabled={disabled}
            onChange={(e) => props.onPlacement(e.target.value as BuyerMarkPlacement)}
          >
            {PLACEMENTS.map((p) => (
              <option key={p} value={p}>
                {t(`buyers.placement.${p}`)}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      {props.placement === "hidden" ? <p className="vq-buyers__note">{t("buyers.placement.hidden.note")}</p> : null}
      <p className="vq-buyers__note">{t("buyers.honest.more")}</p>
      <p>{empty ? t("buyers.log.empty") : t("buyers.log.see", { count: logCount })}</p>
      <p className="vq-buyers__note">{t("buyers.log.privacy")}</p>
      {asking ? (
        <div className="vq-buyers__panel" role="alert" data-kind="warning">
          <p>{t("buyers.log.privacy")}</p>
          <Button onClick={() => void deleteLog()}>{t("buyers.log.delete")}</Button>
          <Button onClick={() => setAsking(false)}>{t("buyers.cancel")}</Button>
        </div>
      ) : (
        <div className="vq-buyers__log-actions">
          <Button disabled={empty || disabled} onClick={() => void exportLog()}>
            {t("buyers.log.export")}
          </Button>
          <Button disabled={empty || disabled} onClick={() => setAsking(true)}>
            {t("buyers.log.delete")}
          </Button>
        </div>
      )}
    </Disclosure>
  );
}
