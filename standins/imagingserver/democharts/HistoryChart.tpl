<?xml version="1.0" encoding="UTF-8"?>
<HistoryChart Name="Medical History" Version="1" Locale="en">
	<PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="15" MarginBottom="15" MarginLeft="15" MarginRight="15" HeaderHeight="24" FooterHeight="12"/>
	<Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="Left" VerticalAlignment="">
		<Label FontSize="13pt" FontStyle="Bold" FontColor="#1f4e79" ItemType="24" Left="0" Top="0" Width="110" Height="8" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Medical History" FontSize="13pt" FontStyle="Bold" FontColor="#1f4e79" ItemType="0" Left="125" Top="0" Width="55" Height="8" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Patient:" FontSize="9pt" FontColor="#000000" ItemType="0" Left="0" Top="11" Width="22" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="9pt" FontColor="#000000" ItemType="2" Left="22" Top="11" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Chart No.:" FontSize="9pt" FontColor="#000000" ItemType="0" Left="90" Top="11" Width="25" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="9pt" FontColor="#000000" ItemType="1" Left="115" Top="11" Width="30" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</Header>
	<Footer FontFamily="DejaVu Sans" FontSize="8pt" HorizontalAlignment="Left" VerticalAlignment="">
		<Line LineStyle="1" Stroke="#1f4e79" StrokeOpacity="1" StrokeThickness="0.500" X1="0" Y1="0" X2="180" Y2="0"/>
		<Label FontSize="8pt" FontColor="#404040" ItemType="25" Left="0" Top="2" Width="60" Height="5" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="8pt" FontColor="#404040" ItemType="30" Left="160" Top="2" Width="20" Height="5" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</Footer>
	<PageContent FontFamily="DejaVu Sans" FontSize="10pt" HorizontalAlignment="Left" VerticalAlignment="">
		<Label Content="Please answer every question." FontSize="10pt" FontStyle="Italic" FontColor="#000000" ItemType="0" Left="0" Top="0" Width="120" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Block Name="General" IsVisible="true" Left="0" Top="10">
			<Label Content="Are you in good health?" FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="0" Width="90" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<RadioButton GroupName="health" Content="Yes" IsChecked="false" Left="100" Top="0" Width="20" Height="6"/>
			<RadioButton GroupName="health" Content="No" IsChecked="false" Left="125" Top="0" Width="20" Height="6"/>
			<Label Content="Do you have any of the following?" FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="9" Width="90" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<CheckBox Content="Allergies" IsChecked="false" Left="0" Top="16" Width="40" Height="6"/>
			<CheckBox Content="Asthma" IsChecked="false" Left="45" Top="16" Width="40" Height="6"/>
			<CheckBox Content="Diabetes" IsChecked="false" Left="90" Top="16" Width="40" Height="6"/>
			<CheckBox Content="Heart disease" IsChecked="false" Left="135" Top="16" Width="45" Height="6"/>
			<Label Content="Allergies, other conditions:" FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="25" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<TextBox Name="conditions" Content="" Left="60" Top="25" Width="120" Height="6"/>
			<Label Content="Last dental visit:" FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="34" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<ComboBox Name="lastvisit" Content="" Left="60" Top="34" Width="50" Height="6">
				<ComboBoxItem Content="Within 6 months"/>
				<ComboBoxItem Content="Within a year"/>
				<ComboBoxItem Content="More than a year"/>
			</ComboBox>
		</Block>
		<Block Name="Teeth" IsVisible="true" Left="0" Top="56">
			<Label Content="Teeth with pain or sensitivity:" FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="0" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<Label Content="" FontSize="10pt" FontColor="#000000" ItemType="33" Left="60" Top="0" Width="100" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<Button Content="+" Left="165" Top="0" Width="8" Height="6"/>
			<Lines LineStyle="1" Stroke="#000000" StrokeOpacity="1" StrokeThickness="0.300">
				<Points>60,6 160,6</Points>
			</Lines>
		</Block>
		<PageBreak/>
		<Label Content="Consent" FontSize="11pt" FontStyle="Bold" FontColor="#000000" ItemType="0" Left="0" Top="0" Width="60" Height="7" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Block Name="Consent" IsVisible="true" Left="0" Top="10">
			<Label Content="I confirm that the information given is correct." FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="0" Width="150" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<CheckBox Content="I agree to the treatment plan" IsChecked="false" Left="0" Top="8" Width="90" Height="6"/>
		</Block>
		<Block Name="Signature" IsVisible="true" Left="0" Top="30">
			<Label Content="Signature" FontSize="10pt" FontStyle="Bold" FontColor="#000000" ItemType="0" Left="0" Top="0" Width="40" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<Button Content="Clear" Left="160" Top="0" Width="20" Height="7"/>
			<Lines LineStyle="1" Stroke="#000000" StrokeOpacity="1" StrokeThickness="0.300">
				<Points>0,35 180,35</Points>
			</Lines>
			<Label Content="Date:" FontSize="10pt" FontColor="#000000" ItemType="0" Left="0" Top="38" Width="15" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<Label Content="" FontSize="10pt" FontColor="#000000" ItemType="41" Left="15" Top="38" Width="50" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		</Block>
	</PageContent>
</HistoryChart>
