#!/usr/bin/env bash
# Text recognition per language: character accuracy and time per page of
# image-to-text with lang=eng (English only) and lang=auto, on pages of
# accented text set at 12 pt and 300 dpi; "mix" is an English page with
# French, German, Spanish and Portuguese words in it.
#   bench/ocr_languages.sh [build dir] [runs per page]
set -euo pipefail
build="${1:-build}"
runs="${2:-3}"
server="$build/src/paperlane-server"
work="$(mktemp -d)"
port=18931
mkdir -p "$work/tmp"

"$server" --port "$port" --quiet --temp-dir "$work/tmp" --office-instances 1 >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
until curl -sf -o /dev/null "http://127.0.0.1:$port/health"; do sleep 0.2; done

declare -A texts=(
  [eng]="Dear customer, thank you for your letter of the fourth of May. We have checked the account and found that the payment was received in full on the twelfth. The delivery of the remaining parts is planned for the end of the month, and our driver will call you before he arrives. Please keep this letter with your records and contact us with any questions."
  [deu]="Sehr geehrte Damen und Herren, wir freuen uns über Ihre Anfrage und schicken Ihnen gerne die gewünschten Unterlagen. Die Prüfung der Fahrzeuge ist für nächste Woche geplant. Bitte beachten Sie, dass die Öffnungszeiten sich ändern können und dass wir am Samstag geschlossen sind. Mit freundlichen Grüßen aus München, Ihr Kundendienst."
  [fra]="Madame, Monsieur, nous avons bien reçu votre lettre et nous vous remercions de votre confiance. La livraison des pièces est prévue pour la fin du mois à l'adresse indiquée. Nous espérons que ce délai vous conviendra et restons à votre disposition pour toute question. Veuillez agréer, Madame, Monsieur, nos salutations distinguées."
  [spa]="Estimados señores, hemos recibido su carta y le agradecemos su confianza. La entrega de las piezas está prevista para el próximo mes en la dirección indicada. Esperamos que este plazo le convenga y quedamos a su disposición para cualquier pregunta. Reciba un cordial saludo de todo el equipo de atención al cliente."
  [ita]="Gentili signori, abbiamo ricevuto la sua lettera e la ringraziamo per la fiducia. La consegna dei pezzi è prevista per la fine del mese all'indirizzo indicato. Speriamo che questo termine sia di suo gradimento e restiamo a disposizione per qualsiasi domanda. Così è più facile per tutti. Cordiali saluti dal servizio clienti."
  [por]="Prezados senhores, recebemos a sua carta e agradecemos a sua confiança. A entrega das peças está prevista para o fim do mês no endereço indicado. Esperamos que este prazo lhe convenha e estamos à disposição para qualquer questão que não foi respondida. Com os melhores cumprimentos da equipa de atendimento ao cliente."
  [nld]="Geachte heer, mevrouw, wij hebben uw brief ontvangen en danken u voor het vertrouwen. De levering van de onderdelen is gepland voor het einde van de maand op het opgegeven adres. Wij hopen dat deze termijn u schikt en zijn bereikbaar voor vragen, ook na één uur in de middag. Met vriendelijke groet, de klantenservice."
  [mix]="After the conference in Zürich we ordered crème brûlée and a café au lait near the lake. The niño we met on the train from São Paulo told us that his aunt in Málaga still bakes the best empanadas. In Köln the old Bäckerei on the Hauptstraße sells Brötchen every morning, and in Besançon the guide showed us the façade of a château. Our friends from Lisboa sang a canção about the coração of the city and the açúcar trade."
  [chi_sim]="我们收到了您的来信，非常感谢您的信任。零件将在本月底送到您指定的地址。如果您有任何问题，请随时与我们联系。我们希望这个时间安排对您合适。"
  [jpn]="お手紙をいただき、ありがとうございました。部品は今月末までにご指定の住所へお届けします。ご不明な点がございましたら、お気軽にお問い合わせください。"
)
latin_font=DejaVu-Sans
# Every stage reads all of its input: one that stops early would fail the
# pipeline (pipefail) whenever the font list is long.
cjk_font="$(fc-list | sed -n '/NotoSansCJK-Regular/{s/:.*//;p}' | sed -n 1p)"

accuracy() { # expected text file, reply json file
  python3 - "$1" "$2" <<'EOF'
import json, re, sys
expected = re.sub(r"\s", "", open(sys.argv[1], encoding="utf-8").read())
got = re.sub(r"\s", "", json.load(open(sys.argv[2], encoding="utf-8")).get("text", ""))
row = list(range(len(got) + 1))
for i, a in enumerate(expected, 1):
    prev, row[0] = row[0], i
    for j, b in enumerate(got, 1):
        prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (a != b))
print(f"{100 * (1 - row[-1] / len(expected)):.1f}")
EOF
}

printf '%-8s %-6s %9s %9s  %s\n' language lang accuracy s/page used
for language in eng mix deu fra spa ita por nld chi_sim jpn; do
  font="$latin_font"
  [[ $language == chi_sim || $language == jpn ]] && font="$cjk_font"
  printf '%s' "${texts[$language]}" >"$work/$language.txt"
  convert -density 300 -size 2200x -font "$font" -pointsize 12 "caption:${texts[$language]}" \
    -bordercolor white -border 140 "$work/$language.png"
  for lang in eng auto; do
    times=()
    for ((i = 0; i < runs; i++)); do
      times+=("$(curl -s -o "$work/reply.json" -w '%{time_total}' -F "file=@$work/$language.png" \
        "http://127.0.0.1:$port/convert/image-to-text?lang=$lang")")
    done
    median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
    used="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("lang_used", "?"))' "$work/reply.json")"
    printf '%-8s %-6s %8s%% %9.2f  %s\n' "$language" "$lang" "$(accuracy "$work/$language.txt" "$work/reply.json")" \
      "$median" "$used"
  done
done
