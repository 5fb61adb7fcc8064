import type { Translate } from "./ports";
import type { UnsavedItem } from "./types";

export interface SaveChangesText {
  readonly title: string;
  readonly body: string;
  /** Up to five charts with their tag, for several charts. */
  readonly list: readonly string[];
  /** "and 2 more charts", when more than five. */
  readonly more: string | null;
}

const SHOWN = 5;

/** The words of the save-changes question about these charts. */
export function saveChangesText(items: readonly UnsavedItem[], t: Translate): SaveChangesText {
  if (items.length === 1) {
    const [item] = items;
    const which = item.isNew ? "new" : "changed";
    const body = t(`dialog.saveChanges.body.${which}`);
    return {
      title: t(`dialog.saveChanges.title.${which}`, { name: item.name }),
      body: item.pieces ? `${t("dialog.saveChanges.garment", { count: item.pieces })} ${body}` : body,
      list: [],
      more: null,
    };
  }
  const list = items.slice(0, SHOWN).map((item) => {
    const prefix = item.pieces ? t("dialog.saveChanges.piecesPrefix", { count: item.pieces }) : "";
    return `${prefix}${item.name} — ${t(item.isNew ? "dialog.saveChanges.notSavedYet" : "dialog.saveChanges.changesNotSaved")}`;
  });
  return {
    title: t("dialog.saveChanges.title.many", { count: items.length }),
    body: t("dialog.saveChanges.body.many"),
    list,
    more: items.length > SHOWN ? t("dialog.saveChanges.more", { count: items.length - SHOWN }) : null,
  };
}
