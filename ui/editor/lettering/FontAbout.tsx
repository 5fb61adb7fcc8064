// The font list's "Add a font" (the open dialog or a dropped file) and the
// About part of a user font file or an installed family.
import { useState } from "react";
import { listEmbeddedFonts, type FontLicenceRecord } from "../../fonts";
import { travelRule, type UserFontRecord } from "../../fonts/stores";
import { showToast } from "../gateway/notices";
import { useEditor } from "../view-kit/context";
import { addFontFile, alphabetAllowed, chooseFontFile, removeFontFile, setFontFileSharing } from "./font-files";
import type { FontListItem } from "./font-list";

/** "Add a font": the open dialog, or a font file dropped on it; disabled with the reason where files cannot be added. */
export function AddFont() {
  const { core } = useEditor();
  const t = core.t;
  const [over, setOver] = useState(false);
  const userFonts = core.props.lettering?.userFonts;
  if (!userFonts) {
    return (
      <button type="button" disabled title={t("font.file.unavailable")} aria-description={t("font.file.unavailable")}>
        {t("fonts.add")}
      </button>
    );
  }
  return (
    <div
      className={`vqe-font-add${over ? " vqe-font-add-over" : ""}`}
      onDragOver={(e) => {
        e.preventDefault();
        setOver(true);
      }}
      onDragLeave={() => setOver(false)}
      onDrop={(e) => {
        e.preventDefault();
        setOver(false);
        const file = e.dataTransfer.files[0];
        if (!file) return;
        void file.arrayBuffer().then(
          (buffer) => addFontFile(core, file.name, new Uint8Array(buffer)),
          () => showToast(core, t("font.file.readFailed")),
        );
      }}
    >
      <button type="button" disabled={!userFonts.pick} onClick={() => void chooseFontFile(core)}>
        {t("fonts.add")}
      </button>
      <span className="vqe-opt-hint">
        {t("fonts.add.drop")} · {t("fonts.add.note")}
      </span>
    </div>
  );
}

function LicenceFacts({ licence }: { readonly licence: FontLicenceRecord }) {
  const { core } = useEditor();
  const t = core.t;
  const [full, setFull] = useState(false);
  if (!licence.copyright && !licence.description && !licence.id) return <p>{t("fonts.about.nothingStated")}</p>;
  return (
    <>
      <p>{t("fonts.about.copyright")}</p>
      {licence.copyright ? <p>{licence.copyright}</p> : null}
      {licence.id ? <p>{t("fonts.about.recognised", { licence: t(`fonts.licence.${licence.id}`) })}</p> : null}
      {licence.description ? (
        <>
          <button type="button" aria-expanded={full} onClick={() => setFull(!full)}>
            {t(full ? "fonts.about.hideLicence" : "fonts.about.showLicence")}
          </button>
          {full ? <p className="vqe-font-licence">{licence.description}</p> : null}
        </>
      ) : null}
    </>
  );
}

function FileSharing({ record }: { readonly record: UserFontRecord }) {
  const { core } = useEditor();
  const t = core.t;
  const rule = travelRule(record);
  if (rule !== "optIn")
    return <p className="vqe-opt-hint">{t(rule === "open" ? "fonts.about.shareOpen" : "fonts.about.shareNever")}</p>;
  return (
    <>
      <label className="vqe-opt-row vqe-switch">
        <span>{t("fonts.about.share")}</span>
        <input
          type="checkbox"
          role="switch"
          checked={record.shareInCharts === true}
          onChange={() => void setFontFileSharing(core, record.id, record.shareInCharts !== true)}
        />
      </label>
      <p className="vqe-opt-hint">{t("fonts.about.shareHint")}</p>
    </>
  );
}

/** What the list says about a user font file or an installed family, folded until asked for. */
export function FontAbout({ item }: { readonly item: FontListItem }) {
  const { core } = useEditor();
  const t = core.t;
  const [open, setOpen] = useState(false);
  let body;
  if (item.home === "computer") {
    body = (
      <>
        <p>{t("fonts.about.installed", { name: item.name })}</p>
        <p>{t("fonts.about.installedStyles", { count: item.styles })}</p>
      </>
    );
  } else {
    const record = core.props.lettering?.userFonts?.library.cached().find((r) => r.id === item.id);
    const carried = listEmbeddedFonts(core.pattern).find((f) => f.id === item.id);
    body = (
      <>
        <LicenceFacts licence={record?.licence ?? carried?.licence ?? {}} />
        {record ? <p>{t("fonts.about.file", { file: record.fileName })}</p> : <p>{t("fonts.about.carried")}</p>}
        {record ? <FileSharing record={record} /> : null}
        {record ? (
          <>
            <button type="button" onClick={() => void removeFontFile(core, record.id)}>
              {t("fonts.about.remove")}
            </button>
            <p className="vqe-opt-hint">{t("fonts.about.removeHint")}</p>
          </>
        ) : null}
        {alphabetAllowed(core, item.id) ? null : <p className="vqe-opt-hint">{t("fonts.about.noAlphabet")}</p>}
      </>
    );
  }
  return (
    <div className="vqe-font-about">
      <button type="button" aria-expanded={open} onClick={() => setOpen(!open)}>
        {t("fonts.about", { name: item.name })}
      </button>
      {open ? body : null}
    </div>
  );
}
