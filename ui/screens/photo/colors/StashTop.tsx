import { useId } from "react";
import { Button, IconButton } from "../../../shell/components";
import type { Translate } from "../../../shell/text";
import "./yarn.css";

export interface StashTopProps {
  readonly t: Translate;
  /** The stash is loaded and holds nothing. */
  readonly empty: boolean;
  readonly usable: number;
  /** The project's weight word ("worsted"). */
  readonly weight: string;
  /** "Yarn I have" is ticked. */
  readonly checked: boolean;
  readonly onToggle: () => void;
  readonly onManage: () => void;
}

/** The yarn-line picker's "Your yarn": the prompt to add yarn, or the "Yarn I have" row and Manage my yarn. */
export function StashTop({ t, empty, usable, weight, checked, onToggle, onManage }: StashTopProps) {
  const id = useId();
  return (
    <div className="vq-yarnstash" role="group" aria-labelledby={id}>
      <div id={id} className="vq-yarnpick__group" role="presentation">
        {t("stash.wizard.group")}
      </div>
      {empty ? (
        <div className="vq-yarnstash__none">
          <p>{t("stash.wizard.noneYet")}</p>
          <Button size="sm" icon="plus" onClick={onManage}>
            {t("stash.wizard.addYarn")}
          </Button>
        </div>
      ) : (
        <>
          <label className="vq-yarnstash__row">
            <input type="checkbox" checked={checked} onChange={onToggle} />
            <span className="vq-yarnpick__name">{t("stash.wizard.row")}</span>
            <span className="vq-yarnpick__count">{t("stash.wizard.rowCount", { count: usable, weight })}</span>
          </label>
          <Button variant="link" onClick={onManage}>
            {t("stash.wizard.manage")}
          </Button>
        </>
      )}
    </div>
  );
}

export interface StashFieldProps {
  readonly t: Translate;
  /** No line is chosen: the stash is all there is. */
  readonly only: boolean;
  /** The usable count as the layout shows it. */
  readonly count: string;
  readonly onOpen: () => void;
  readonly onRemove: () => void;
}

/** The yarn field in stash mode: "Only yarn I have" (opens the picker), or "Yarn I have" with its remove button. */
export function StashField({ t, only, count, onOpen, onRemove }: StashFieldProps) {
  const field = (label: string) => (
    <button type="button" className="vq-yarnmatch__field" onClick={onOpen}>
      <span className="vq-yarnmatch__name">{label}</span>
      <span className="vq-yarnmatch__count">{count}</span>
    </button>
  );
  if (only) return field(t("stash.wizard.only"));
  return (
    <div className="vq-yarnmatch__row">
      {field(t("stash.wizard.row"))}
      <IconButton
        icon="x"
        size="sm"
        label={t("photo.yarn.remove", { line: t("stash.wizard.row") })}
        onClick={onRemove}
      />
    </div>
  );
}
