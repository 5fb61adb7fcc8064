import { useEffect, useState } from "react";
import { Button } from "../../shell/components";
import type { Translate } from "../../shell/text";

export interface FilesSectionProps {
  readonly t: Translate;
  /** Asks for the charts folder; absent where files live in memory (the browser preview). */
  readonly chartsFolder?: () => Promise<string>;
  /** Lets the user pick another charts folder; absent where that cannot be done. */
  readonly chooseChartsFolder?: () => Promise<string | null>;
}

export function FilesSection({ t, chartsFolder, chooseChartsFolder }: FilesSectionProps) {
  const [folder, setFolder] = useState<string | null>(null);
  useEffect(() => {
    if (!chartsFolder) return;
    let live = true;
    chartsFolder().then(
      (path) => live && setFolder(path),
      () => live && setFolder(null),
    );
    return () => void (live = false);
  }, [chartsFolder]);
  const change = async () => {
    const path = await chooseChartsFolder?.();
    if (path) setFolder(path);
  };
  return (
    <>
      <p className="vq-settings__note">{t("settings.autosaveNote")}</p>
      {folder && (
        <div className="vq-settings__row">
          <span className="vq-settings__label">{t("settings.saveFolder")}</span>
          <div className="vq-settings__control">
            <span className="vq-settings__path" title={folder}>
              {folder}
            </span>
            {chooseChartsFolder && (
              <Button size="sm" icon="folder" onClick={() => void change()}>
                {t("settings.saveFolder.change")}
              </Button>
            )}
          </div>
        </div>
      )}
    </>
  );
}
