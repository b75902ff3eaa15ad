#!/usr/bin/env python3
"""Writes the 366 day articles of the sample encyclopedia into articles/days/.

Days are named in the old style (Julian calendar), as the client expects. A few
feasts get their own line; every day links to its neighbours and the calendar.
Run it again after changing the notes below; the output is committed.
"""
import os

GENITIVE = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
            "сентября", "октября", "ноября", "декабря"]
DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
NOTES = {
    (1, 1): "Новый год по гражданскому счёту. Обрезание Господне.",
    (6, 1): "((Крещение Господне)).",
    (2, 2): "Сретение Господне.",
    (29, 2): "День бывает только в високосный год (см. ((Юлианский календарь))).",
    (25, 3): "Благовещение.",
    (24, 6): "Рождество Иоанна Предтечи.",
    (29, 6): "Память апостолов Петра и Павла.",
    (6, 8): "Преображение Господне. Освящают плоды нового урожая (см. ((Сад))).",
    (15, 8): "Успение Богородицы.",
    (1, 9): "Церковное новолетие, начало ((Индикт=индикта)).",
    (8, 9): "Рождество Богородицы.",
    (14, 9): "Воздвижение Креста Господня.",
    (1, 10): "Покров Богородицы.",
    (21, 11): "Введение во храм Богородицы.",
    (25, 12): "((Рождество Христово)).",
}


def title(day, month):
    return f"{day} {GENITIVE[month - 1]}"


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "articles", "days")
    os.makedirs(folder, exist_ok=True)
    days = [(d, m) for m in range(1, 13) for d in range(1, DAYS[m - 1] + 1)]
    for number, (day, month) in enumerate(days):
        prev_day, prev_month = days[number - 1]
        next_day, next_month = days[(number + 1) % len(days)]
        note = NOTES.get((day, month), "Памятных событий в этой пробной энциклопедии пока не записано.")
        text = (f"{note}\n"
                f"Предыдущий день: (({title(prev_day, prev_month)})), следующий: (({title(next_day, next_month)})).\n"
                f"См. ((Календарь)) и ((Старый стиль)).\n")
        header = (f"ID: {1001 + number}\nTITLE: {title(day, month).upper()}\n"
                  f"TIME: 2024-05-03 {8 + number // 60:02d}:{number % 60:02d}\nPREFIX_TYPE: 1\n")
        name = f"{1001 + number:04d}-{day:02d}-{month:02d}.txt"
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(header + "\n" + text)


if __name__ == "__main__":
    main()
